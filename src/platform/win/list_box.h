// List box and combo box.
//
// Both hold a list of texts, kept in the order added or, when Sorted, ascending without regard
// to case (an item equal to others goes after them). ListIndex is the chosen item, -1 for none.
// Setting ListIndex to another item raises Click, from code as from the author, and a Click
// handler may set it again (the nested Click runs inside the first). Removing or clearing items
// never raises Click. The author choosing an item (by its text) always raises Click.
//
// A combo box is editable (its Text is free, and writing a different text raises Change) or a
// drop-down list (its Text is the chosen item's, so clearing the list or removing the chosen
// item leaves it showing nothing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/control.h"
#include "platform/win/option_button.h"

namespace tabrix::win {

class ListControl : public Control {
  public:
    ListControl(ControlOwner& owner, std::string name, std::string kind, Control* container)
        : Control(owner, std::move(name), std::move(kind), container) {}

    // Adds at the end, at `index` (unsorted lists only), or in sorted place. Fails with error 5
    // for an index past the end.
    void AddItem(const std::string& item, int index = -1);
    // Fails with error 5 for an index out of range.
    void RemoveItem(int index);
    void Clear();
    std::int32_t ListCount() const { return static_cast<std::int32_t>(items_.size()); }
    // The item at `index`; "" outside the list.
    std::string List(int index) const;
    void SetList(int index, const std::string& item);
    std::int32_t ItemData(int index) const;
    void SetItemData(int index, std::int32_t data);
    // The index of the item added last.
    std::int32_t NewIndex() const { return newIndex_; }
    std::int32_t ListIndex() const { return listIndex_; }
    // Fails with error 380 outside -1 .. ListCount - 1.
    void SetListIndex(int index);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    // The index of the item whose text is `item` exactly; -1 when none.
    int FindItem(const std::string& item) const;

    Event<> Click;
    Event<> DblClick;
    KeyPressEvent KeyPress;

    bool CanTakeFocus() const override { return true; }
    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    void ResetForLoad() override;

  protected:
    // The chosen item changed (before Click; also when clearing or removing leaves none chosen):
    // a combo box shows it in its text.
    virtual void OnSelected() {}

  private:
    struct Item {
        std::string text;
        std::int32_t data = 0;
    };
    void CheckIndex(int index) const;
    std::vector<Item> items_;
    std::int32_t listIndex_ = -1;
    std::int32_t newIndex_ = -1;
    bool sorted_ = false;
};

class ListBox : public ListControl {
  public:
    ListBox(ControlOwner& owner, std::string name, Control* container = nullptr)
        : ListControl(owner, std::move(name), "list", container) {}
    // The chosen item's text, "" when none is chosen.
    std::string Text() const { return List(ListIndex()); }
    ControlInfo Describe() const override;
};

enum class ComboStyle : std::int16_t { kDropdownCombo = 0, kSimpleCombo = 1, kDropdownList = 2 };

class ComboBox : public ListControl {
  public:
    ComboBox(ControlOwner& owner, std::string name, Control* container = nullptr)
        : ListControl(owner, std::move(name), "combo", container) {}

    ComboStyle Style() const { return style_; }
    void SetStyle(ComboStyle style) { style_ = style; }
    bool Editable() const { return style_ != ComboStyle::kDropdownList; }
    const std::string& Text() const { return text_; }
    // Editable: sets the text (Change when it differs). Drop-down list: chooses the item of that
    // text, failing with error 383 when there is none.
    void SetText(const std::string& text);

    Event<> Change;

    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    ControlInfo Describe() const override;
    void ResetForLoad() override;

  protected:
    void OnSelected() override;

  private:
    ComboStyle style_ = ComboStyle::kDropdownCombo;
    std::string text_;
};

constexpr int kErrTextReadOnly = 383;

}  // namespace tabrix::win
