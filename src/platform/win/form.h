// Forms: the dialogs' windows, their load/show/hide/unload cycle and their modal loops.
//
// A dialog class derives from Form, holds its controls as members, gives them their design
// values in Design() and handles their events in member functions:
//
//   class frmExample : public win::Form {
//     public:
//       frmExample() : Form("frmExample") { Command1.Click = [this] { Command1_Click(); }; }
//       win::CommandButton Command1{*this, "Command1"};
//     protected:
//       void Design() override { SetCaption(" Example"); Command1.SetCaption("Close"); }
//       void Form_Load() override { ... }
//   };
//
// One object per dialog class, made on first use; it outlives its window. Load() resets every
// control, runs Design() (values set there raise no events, as design values are loaded without
// any), creates the user controls and runs Form_Load, which may itself show
// the form modally or unload it. Show(kModal) returns when the form has unloaded or hidden;
// Show(kModeless) returns at once, and showing a visible form brings it forward. Unloading a form
// that is not loaded does nothing. The form's windows (user-control instances, loaded array
// elements) are destroyed only when no loop or event of the form is still on the stack.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/control.h"
#include "platform/win/font.h"
#include "platform/win/system_colours.h"

namespace tabrix::win {

enum class ShowMode { kModeless = 0, kModal = 1 };

// Why a form unloads (the UnloadMode of Form_QueryUnload).
enum class UnloadMode : std::int16_t {
    kCloseBox = 0,  // the author used the close box
    kCode = 1,      // code unloaded it
};

enum class FormBorder : std::int16_t {
    kNone = 0,
    kFixedSingle = 1,
    kSizable = 2,
    kFixedDialog = 3,
    kFixedToolWindow = 4,
    kSizableToolWindow = 5,
};

enum class StartPosition : std::int16_t { kManual = 0, kCenterOwner = 1, kCenterScreen = 2 };

// Error numbers of the form runtime.
constexpr int kErrFormAlreadyShown = 400;  // a visible modeless form shown modally
constexpr int kErrObjectUnloaded = 364;    // a form unloaded while Show was loading it

class Form : public ControlOwner {
  public:
    explicit Form(std::string name);
    ~Form() override;

    const std::string& Name() const { return name_; }

    // Static properties: kept, and back to their defaults at each load before Design().
    const std::string& Caption() const { return p_.caption; }
    void SetCaption(std::string caption) { p_.caption = std::move(caption); }
    FormBorder BorderStyle() const { return p_.border; }
    void SetBorderStyle(FormBorder border) { p_.border = border; }
    // Whether the window has a control box, and so a close box.
    bool ControlBox() const { return p_.controlBox; }
    void SetControlBox(bool has) { p_.controlBox = has; }
    bool MinButton() const { return p_.minButton; }
    void SetMinButton(bool has) { p_.minButton = has; }
    bool MaxButton() const { return p_.maxButton; }
    void SetMaxButton(bool has) { p_.maxButton = has; }
    bool ShowInTaskbar() const { return p_.showInTaskbar; }
    void SetShowInTaskbar(bool show) { p_.showInTaskbar = show; }
    StartPosition StartUpPosition() const { return p_.start; }
    void SetStartUpPosition(StartPosition start) { p_.start = start; }
    // Client size in twips.
    std::int32_t Width() const { return p_.width; }
    std::int32_t Height() const { return p_.height; }
    void SetClientSize(std::int32_t width, std::int32_t height);
    Colour BackColor() const { return p_.backColour; }
    void SetBackColor(Colour colour) { p_.backColour = colour; }
    const Font& GetFont() const { return p_.font; }
    void SetFont(Font font) { p_.font = std::move(font); }
    ScaleMode OwnScale() const override { return ScaleMode::kTwips; }
    Form* HostForm() override { return this; }

    bool IsLoaded() const { return loaded_; }
    bool Visible() const { return visible_; }
    // True while Design() runs.
    bool Designing() const { return designing_; }
    // True while a modal Show of this form runs.
    bool IsModal() const { return modalDepth_ > 0; }

    void Load();
    void Show(ShowMode mode = ShowMode::kModeless);
    void Hide();
    void Unload();
    // The end of the form as the end of its process: its windows go and it is unloaded, but no
    // event of the form or of its controls runs (no QueryUnload, Unload or Terminate).
    void Discard();
    // True while Discard runs.
    bool Discarding() const { return discarding_; }
    // The close box: fails when the form has none; else unloads as the author asked
    // (Form_QueryUnload with UnloadMode::kCloseBox may cancel).
    void CloseBox();

    // The control that has the focus (a constituent of a user control when one of them has it).
    Control* ActiveControl() const { return focus_; }
    // Moves the focus, raising LostFocus / ExitFocus / EnterFocus / GotFocus as the platform
    // does. EnterFocus of a user control may run a loop; when it returns the focus may already
    // be elsewhere, and then the later events are not raised.
    void MoveFocus(Control* target);

    // Keeps the form alive (its windows undestroyed) while a scope of its code runs.
    class Busy {
      public:
        explicit Busy(Form& form);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        Form& form_;
    };
    // A window object to destroy once nothing of the form runs any more.
    void Retire(std::shared_ptr<void> window);
    std::size_t RetiredCount() const { return retired_.size(); }

  protected:
    // Design values of the form and its controls; runs at every load.
    virtual void Design() {}
    virtual void Form_Load() {}
    // Set `Cancel` non-zero to keep the form loaded.
    virtual void Form_QueryUnload(std::int16_t& Cancel, std::int16_t UnloadMode) {
        (void)Cancel;
        (void)UnloadMode;
    }
    virtual void Form_Unload(std::int16_t& Cancel) { (void)Cancel; }
    // The form's Paint event (raised when it becomes visible).
    virtual void Form_Paint() {}

  private:
    void ResetProperties();
    void MakeVisible();
    void RunModalLoop();
    void PostPaints();
    void UnloadAs(UnloadMode mode);
    void DropWindows();
    void FirstFocus();
    void FlushRetired();

    std::string name_;
    // The form's design properties with their defaults, written once: every load starts from
    // them (the caption from the form's name), before Design() sets its own values.
    struct Properties {
        std::string caption;
        FormBorder border = FormBorder::kSizable;
        bool controlBox = true;
        bool minButton = true;
        bool maxButton = true;
        bool showInTaskbar = true;
        StartPosition start = StartPosition::kManual;
        std::int32_t width = 4800;
        std::int32_t height = 3600;
        Colour backColour = kSysButtonFace;
        Font font;
    };
    Properties p_;

    bool loaded_ = false;
    bool visible_ = false;
    bool announced_ = false;  // "dialog open" was told and "dialog close" is owed
    bool unloading_ = false;
    bool discarding_ = false;
    bool designing_ = false;
    int modalDepth_ = 0;
    std::uint64_t showing_ = 0;  // changes whenever a showing ends (hide, unload)
    int busy_ = 0;
    Control* focus_ = nullptr;
    std::vector<std::shared_ptr<void>> retired_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for messages posted to the form
};

// Every form object that exists, and the ones that are loaded.
const std::vector<Form*>& AllForms();
// A loaded form by name (without regard to case), or nullptr.
Form* FindLoadedForm(std::string_view name);
// The active dialog: the innermost modal form, else the visible form shown last; nullptr when
// no form is visible.
Form* ActiveDialog();
// The innermost modal form, or nullptr.
Form* ModalDialog();
// Unloads every loaded form, innermost modal first, then in the reverse order of showing; a
// form that fails to unload does not stop the others. Returns how many failed.
int UnloadAllForms();
// Discards every loaded form (Form::Discard): the end of the editor, before the code of its
// add-ins goes.
void DiscardAllForms();

}  // namespace tabrix::win
