// User controls: a control written as a class of its own, with constituent controls, its own
// drawing surface and the services its container gives it.
//
// The control derives from UserControl, holds its constituents as members (owner: *this) and
// overrides the UserControl_* events it handles. Its own events for the container are plain
// Event members that it raises (`Change(ActiveColor)` with a by-reference argument, say).
//
// The container (a form) holds it through a UserControlHolder, which makes a fresh instance at
// every load of the form (Initialize, then ReadProperties from the properties stored with the
// form, or InitProperties when none were stored; then Resize), binds the container's handlers
// (OnCreated), and at unload runs Terminate and lets the instance go once nothing of the form
// runs any more:
//
//   win::UserControlHolder<MBColorBox> ColorBox{*this, "ColorBox"};
//   ColorBox.OnCreated = [this](MBColorBox& box) { box.Change = ...; };
//   // in Design(): ColorBox.Move(...); ColorBox.StoredProperties().WriteProperty(...);
//   ColorBox->HTMLColor("#FF0000");
//
// Focus: EnterFocus when the focus comes to the control or a constituent from outside, ExitFocus
// when it leaves both; GotFocus and LostFocus when the control's own surface gets or loses it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/control.h"
#include "platform/win/font.h"
#include "platform/win/gdi.h"
#include "platform/win/property_bag.h"

namespace tabrix::win {

class UserControlSite;

class UserControl : public ControlOwner {
  public:
    explicit UserControl(std::string typeName);
    ~UserControl() override;

    const std::string& TypeName() const { return typeName_; }
    UserControlSite* Site() const { return site_; }
    Form* HostForm() override;
    ScaleMode OwnScale() const override { return scale_; }
    void SetScaleMode(ScaleMode mode) { scale_ = mode; }

    // The extent, kept by the container in twips. Setting it makes the container resize the
    // control, which raises UserControl_Resize (nested in the setter).
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    void SetWidth(std::int32_t twips);
    void SetHeight(std::int32_t twips);

    Colour BackColor() const { return backColour_; }
    // Stores the colour and clears the surface to it.
    void SetBackColor(Colour colour);
    Colour ForeColor() const { return foreColour_; }
    void SetForeColor(Colour colour) { foreColour_ = colour; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    const Font& GetFont() const { return font_; }
    void SetFont(Font font) { font_ = std::move(font); }
    // The container's font (the form's).
    Font AmbientFont();

    // The control's own window and surface, in pixels.
    Window& window() { return window_; }
    const Window& window() const { return window_; }
    std::int32_t hWnd() const { return window_.hWnd(); }
    std::int32_t hDC() const { return window_.hDC(); }
    // Clears the surface to the background colour.
    void Cls();

    // Tells the container that a property changed; kept in ChangedProperties in order.
    void PropertyChanged(const std::string& name);
    const std::vector<std::string>& ChangedProperties() const { return changed_; }
    void ClearChangedProperties() { changed_.clear(); }

    // Runs the control's events; the site and the form call these.
    void RaiseInitialize() { UserControl_Initialize(); }
    void RaiseInitProperties() { UserControl_InitProperties(); }
    void RaiseReadProperties(PropertyBag& bag) { UserControl_ReadProperties(bag); }
    void RaiseWriteProperties(PropertyBag& bag) { UserControl_WriteProperties(bag); }
    void RaiseResize() { UserControl_Resize(); }
    void RaisePaint() { UserControl_Paint(); }
    void RaiseClick() { UserControl_Click(); }
    void RaiseDblClick() { UserControl_DblClick(); }
    void RaiseKeyDown(std::int16_t& KeyCode, std::int16_t Shift) {
        UserControl_KeyDown(KeyCode, Shift);
    }
    void RaiseKeyPress(std::int16_t& KeyAscii) { UserControl_KeyPress(KeyAscii); }
    void RaiseMouseDown(std::int16_t b, std::int16_t s, float x, float y) {
        UserControl_MouseDown(b, s, x, y);
    }
    void RaiseMouseMove(std::int16_t b, std::int16_t s, float x, float y) {
        UserControl_MouseMove(b, s, x, y);
    }
    void RaiseMouseUp(std::int16_t b, std::int16_t s, float x, float y) {
        UserControl_MouseUp(b, s, x, y);
    }
    void RaiseEnterFocus() { UserControl_EnterFocus(); }
    void RaiseExitFocus() { UserControl_ExitFocus(); }
    void RaiseGotFocus() { UserControl_GotFocus(); }
    void RaiseLostFocus() { UserControl_LostFocus(); }
    void RaiseTerminate() { UserControl_Terminate(); }

  protected:
    virtual void UserControl_Initialize() {}
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(PropertyBag& PropBag) { (void)PropBag; }
    virtual void UserControl_WriteProperties(PropertyBag& PropBag) { (void)PropBag; }
    virtual void UserControl_Resize() {}
    virtual void UserControl_Paint() {}
    virtual void UserControl_Click() {}
    virtual void UserControl_DblClick() {}
    virtual void UserControl_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) {
        (void)KeyCode;
        (void)Shift;
    }
    virtual void UserControl_KeyPress(std::int16_t& KeyAscii) { (void)KeyAscii; }
    virtual void UserControl_MouseDown(std::int16_t, std::int16_t, float, float) {}
    virtual void UserControl_MouseMove(std::int16_t, std::int16_t, float, float) {}
    virtual void UserControl_MouseUp(std::int16_t, std::int16_t, float, float) {}
    virtual void UserControl_EnterFocus() {}
    virtual void UserControl_ExitFocus() {}
    virtual void UserControl_GotFocus() {}
    virtual void UserControl_LostFocus() {}
    virtual void UserControl_Terminate() {}

  private:
    friend class UserControlSite;
    void ApplyExtent(std::int32_t width, std::int32_t height);

    std::string typeName_;
    UserControlSite* site_ = nullptr;
    ScaleMode scale_ = ScaleMode::kTwips;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    Colour backColour_ = kSysButtonFace;
    Colour foreColour_ = kSysButtonText;
    bool enabled_ = true;
    Font font_;
    Window window_;
    std::vector<std::string> changed_;
};

// The place of a user control on its container's form.
class UserControlSite : public Control {
  public:
    UserControlSite(ControlOwner& owner, std::string name, Control* container = nullptr);
    ~UserControlSite() override;

    // The live instance; nullptr while the form is not loaded.
    UserControl* Instance() const { return instance_.get(); }
    // The properties stored with the form, which ReadProperties gets at each load. Set them in
    // the form's Design().
    PropertyBag& StoredProperties() { return stored_; }
    // Asks the instance to write its properties (WriteProperties) into a new bag.
    PropertyBag SaveProperties();

    // Told the name of every property change the instance notifies.
    std::function<void(const std::string&)> OnPropertyChanged;

    void Move(std::int32_t left, std::int32_t top, std::int32_t width,
              std::int32_t height) override;
    bool CanTakeFocus() const override { return instance_ != nullptr; }
    void Prepare(const AuthorAction& action) const override;
    void Perform(const AuthorAction& action) override;
    ControlInfo Describe() const override;
    Control* FindConstituent(std::string_view name, int index) override;
    std::optional<Surface> ClientImage() const override;
    void DrawInto(Surface& target, int x, int y) const override;
    void PostPaint() override;

    void ResetForLoad() override;
    void AfterDesign() override;
    void OnUnload() override;

  protected:
    virtual std::shared_ptr<UserControl> Make() = 0;
    virtual void Bind(UserControl& instance) = 0;
    ScaleMode EventScale() const override;

  private:
    friend class UserControl;
    PropertyBag stored_;
    std::shared_ptr<UserControl> instance_;
};

template <class T>
class UserControlHolder : public UserControlSite {
  public:
    using UserControlSite::UserControlSite;

    // Fails with rt::Error(kErrObjectRequired) while the form is not loaded.
    T* operator->() const { return &Get(); }
    T& operator*() const { return Get(); }
    T* get() const { return static_cast<T*>(Instance()); }

    // Binds the container's handlers to a fresh instance.
    std::function<void(T&)> OnCreated;

  protected:
    std::shared_ptr<UserControl> Make() override { return std::make_shared<T>(); }
    void Bind(UserControl& instance) override {
        if (OnCreated) {
            OnCreated(static_cast<T&>(instance));
        }
    }

  private:
    T& Get() const {
        if (Instance() == nullptr) {
            ThrowNoInstance();
        }
        return static_cast<T&>(*Instance());
    }
    [[noreturn]] void ThrowNoInstance() const;
};

[[noreturn]] void ThrowNoUserControl(const std::string& name);

template <class T>
void UserControlHolder<T>::ThrowNoInstance() const {
    ThrowNoUserControl(FullName());
}

}  // namespace tabrix::win
