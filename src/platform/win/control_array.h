// Control arrays: controls of one name told apart by an index (`Option1(2)`, `ASymb(65)`).
//
// Elements made in the form's Design() with Add are the design-time elements; Load makes a new
// element at run time as a copy of the lowest one, hidden, as the platform does. At each load of
// the form every element goes, and Design() adds the design-time ones again. Bind gives every
// element, present and future, its event handlers with its index:
//
//   Option1.Bind([this](win::OptionButton& b, std::int16_t i) {
//       b.Click = [this, i] { Option1_Click(i); };
//   });
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/rt/error.h"
#include "platform/win/control.h"
#include "platform/win/form.h"

namespace tabrix::win {

constexpr int kErrNoSuchElement = 340;  // control array element does not exist
constexpr int kErrAlreadyLoaded = 360;  // object already loaded

template <class T>
class ControlArray : public Part {
  public:
    ControlArray(ControlOwner& owner, std::string name) : owner_(owner), name_(std::move(name)) {
        owner_.AddPart(this);
    }
    ~ControlArray() override { owner_.RemovePart(this); }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    const std::string& Name() const { return name_; }

    // A design-time element (in Design()).
    T& Add(std::int16_t index, Control* container = nullptr) {
        if (elements_.count(index) != 0) {
            throw rt::Error(kErrAlreadyLoaded,
                            name_ + "(" + std::to_string(index) + ") is already loaded");
        }
        auto element = std::make_shared<T>(owner_, name_, container);
        element->SetIndex(index);
        elements_[index] = element;
        if (binder_) {
            binder_(*element, index);
        }
        return *element;
    }

    // A run-time element: a hidden copy of the lowest element.
    T& Load(std::int16_t index) {
        if (elements_.empty()) {
            throw rt::Error(kErrNoSuchElement, name_ + " has no element to copy");
        }
        const T& model = *elements_.begin()->second;
        T& element = Add(index, model.Container());
        element.CopyFrom(model);
        element.SetVisible(false);
        return element;
    }

    // Removes a run-time element.
    void Unload(std::int16_t index) {
        auto it = elements_.find(index);
        if (it == elements_.end()) {
            throw NoElement(index);
        }
        Retire(it->second);
        elements_.erase(it);
    }

    T& operator[](std::int16_t index) const {
        auto it = elements_.find(index);
        if (it == elements_.end()) {
            throw NoElement(index);
        }
        return *it->second;
    }
    bool Exists(std::int16_t index) const { return elements_.count(index) != 0; }
    std::size_t Count() const { return elements_.size(); }
    std::int16_t LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    std::int16_t UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }

    void Bind(std::function<void(T&, std::int16_t)> binder) {
        binder_ = std::move(binder);
        for (auto& [index, element] : elements_) {
            binder_(*element, index);
        }
    }

    void ResetForLoad() override {
        for (auto& [index, element] : elements_) {
            Retire(element);
        }
        elements_.clear();
    }

  private:
    rt::Error NoElement(std::int16_t index) const {
        return rt::Error(kErrNoSuchElement,
                         name_ + "(" + std::to_string(index) + ") does not exist");
    }
    void Retire(const std::shared_ptr<T>& element) {
        owner_.RemoveControl(element.get());
        owner_.RemovePart(element.get());
        if (Form* form = owner_.HostForm()) {
            form->Retire(element);
        }
    }

    ControlOwner& owner_;
    std::string name_;
    std::map<std::int16_t, std::shared_ptr<T>> elements_;
    std::function<void(T&, std::int16_t)> binder_;
};

// The arrays the platform's own kinds make, instantiated once in the platform library, which so
// holds their types' identity.
class Label;
class OptionButton;
extern template class ControlArray<Label>;
extern template class ControlArray<OptionButton>;

}  // namespace tabrix::win
