/*
 * Implements the list controls. ListControl keeps items, the chosen index and the last added
 * index. Changing the chosen index calls OnSelected first, so a combo box can copy the item's
 * text, and Click second. Author actions pass through Prepare, which refuses or fails, before
 * Perform acts. ComboBox routes text setting through SetText, which for a drop-down list becomes
 * choosing an item by its text.
 */
#include "platform/win/list_box.h"

#include <algorithm>

#include "platform/rt/cp1252.h"
#include "platform/rt/error.h"
#include "platform/rt/text.h"
#include "platform/win/text_box.h"

namespace tabrix::win {

// Valid indexes run from 0 to ListCount - 1, so an empty list rejects every index.
void ListControl::CheckIndex(int index) const {
    if (index < 0 || index >= ListCount()) {
        throw rt::Error(rt::kErrInvalidCall, FullName() + " has no item " + std::to_string(index));
    }
}

void ListControl::AddItem(const std::string& item, int index) {
    int at = static_cast<int>(items_.size());
    // In a sorted list, `index` is ignored. upper_bound on lower-cased texts places the new item
    // after all equal ones: with "apple" and "Banana", adding "banana" lands at 2.
    if (sorted_) {
        const std::string key = rt::ToLower(item);
        auto it = std::upper_bound(
            items_.begin(), items_.end(), key,
            [](const std::string& k, const Item& i) { return k < rt::ToLower(i.text); });
        at = static_cast<int>(it - items_.begin());
    } else if (index >= 0) {
        if (index > ListCount()) {
            throw rt::Error(rt::kErrInvalidCall,
                            FullName() + " cannot add an item at " + std::to_string(index));
        }
        at = index;
    }
    items_.insert(items_.begin() + at, Item{item, 0});
    // An insert at or before the chosen item moves it down: with item 2 chosen, inserting at 1
    // makes it 3. A ListIndex of -1 never shifts, and nothing is raised.
    if (listIndex_ >= at) {
        ++listIndex_;
    }
    newIndex_ = at;
}

void ListControl::RemoveItem(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
    // Removing the chosen item leaves none chosen and tells OnSelected, but raises no Click. An
    // item after the removed one keeps its text by moving up one index.
    if (listIndex_ == index) {
        listIndex_ = -1;
        OnSelected();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
}

void ListControl::Clear() {
    items_.clear();
    newIndex_ = -1;
    // OnSelected runs only when something was chosen, so clearing an unchosen list calls nothing.
    if (listIndex_ != -1) {
        listIndex_ = -1;
        OnSelected();
    }
}

std::string ListControl::List(int index) const {
    return index >= 0 && index < ListCount() ? items_[static_cast<std::size_t>(index)].text : "";
}

void ListControl::SetList(int index, const std::string& item) {
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].text = item;
}

std::int32_t ListControl::ItemData(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].data;
}

void ListControl::SetItemData(int index, std::int32_t data) {
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].data = data;
}

void ListControl::SetListIndex(int index) {
    // -1 is allowed and means no choice.
    if (index < -1 || index >= ListCount()) {
        throw rt::Error(kErrInvalidPropertyValue,
                        FullName() + " has no item " + std::to_string(index) + " to choose");
    }
    // Setting the same index again raises nothing, which also ends a Click handler that sets its
    // own index.
    if (index == listIndex_) {
        return;
    }
    listIndex_ = index;
    OnSelected();
    // In design mode the choice changes silently, without Click.
    if (!Designing()) {
        Click();
    }
}

int ListControl::FindItem(const std::string& item) const {
    // The match is exact and case-sensitive, and the first of duplicate texts wins.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].text == item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ListControl::Prepare(const AuthorAction& action) const {
    switch (action.kind) {
        case ActionKind::kChoose:
            // Choosing an item that does not exist fails here, before Perform does anything.
            if (FindItem(action.text) < 0) {
                throw rt::Error(rt::kErrInvalidCall,
                                FullName() + " has no item \"" + action.text + "\"");
            }
            return;
        case ActionKind::kClick:
        case ActionKind::kDblClick:
        case ActionKind::kKey:
            return;
        default:
            Refuse(action);
    }
}

void ListControl::Perform(const AuthorAction& action) {
    switch (action.kind) {
        case ActionKind::kChoose: {
            const int index = FindItem(action.text);
            // Choosing the item already chosen would be a no-op in SetListIndex, so Click is
            // raised directly to keep the author's choice always clicking.
            if (index == listIndex_) {
                Click();
            } else {
                SetListIndex(index);
            }
            return;
        }
        case ActionKind::kClick:
            Click();
            return;
        case ActionKind::kDblClick:
            DblClick();
            return;
        case ActionKind::kKey: {
            std::int16_t ascii = action.key;
            KeyPress(ascii);
            return;
        }
        default:
            Refuse(action);
    }
}

void ListControl::ResetForLoad() {
    Control::ResetForLoad();
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
    // Sorted is reset too, so a reloaded list keeps insertion order until it is set again.
    sorted_ = false;
}

ControlInfo ListBox::Describe() const {
    ControlInfo info = Control::Describe();
    info.value = Text();
    return info;
}

void ComboBox::SetText(const std::string& text) {
    // A drop-down list's text can only name an existing item. Selecting it makes OnSelected copy
    // that item's text into text_.
    if (!Editable()) {
        const int index = FindItem(text);
        if (index < 0) {
            throw rt::Error(kErrTextReadOnly,
                            FullName() + " is a drop-down list without the item \"" + text + "\"");
        }
        SetListIndex(index);
        return;
    }
    // Writing the same text raises no Change.
    if (text == text_) {
        return;
    }
    text_ = text;
    if (!Designing()) {
        Change();
    }
}

void ComboBox::OnSelected() {
    // With no item chosen, an editable combo keeps whatever text it had, while a drop-down list
    // shows nothing.
    if (ListIndex() >= 0) {
        text_ = List(ListIndex());
    } else if (!Editable()) {
        text_.clear();
    }
}

void ComboBox::Prepare(const AuthorAction& action) const {
    if (action.kind == ActionKind::kSet) {
        if (!Editable()) {
            throw rt::Error(kErrTextReadOnly,
                            FullName() + " is a drop-down list: choose one of its items");
        }
        return;
    }
    ListControl::Prepare(action);
}

void ComboBox::Perform(const AuthorAction& action) {
    if (action.kind == ActionKind::kSet) {
        SetText(action.text);
        return;
    }
    if (action.kind == ActionKind::kKey && Editable()) {
        std::int16_t ascii = action.key;
        KeyPress(ascii);
        // The code looks at `ascii` after KeyPress has run. A value from 32 to 255 is taken as a
        // CP1252 byte and appended as UTF-8, and 8 drops the last character. Other codes, such as
        // 13, leave the text unchanged.
        if (ascii >= 32 && ascii <= 255) {
            SetText(text_ + rt::Cp1252ToUtf8(std::string(1, static_cast<char>(ascii))));
        } else if (ascii == 8) {
            std::string t = text_;
            DropLastCharacter(t);
            SetText(t);
        }
        return;
    }
    ListControl::Perform(action);
}

ControlInfo ComboBox::Describe() const {
    ControlInfo info = Control::Describe();
    info.value = text_;
    return info;
}

void ComboBox::ResetForLoad() {
    ListControl::ResetForLoad();
    style_ = ComboStyle::kDropdownCombo;
    text_.clear();
}

}  // namespace tabrix::win
