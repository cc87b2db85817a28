/*
 * Runs a user control on its container form. The site makes a fresh instance in AfterDesign, links
 * it back through site_, sizes its surface, raises Initialize, then InitProperties or
 * ReadProperties, then Resize, and binds the container's handlers last. At unload it drops the
 * instance, raising Terminate unless the form is being discarded, and hands it to the form to
 * retire. Size flows through the site: the instance's SetWidth and SetHeight call the site's Move,
 * which converts back to twips, applies the extent and raises Resize. Author actions reach the
 * instance through Prepare and Perform.
 */
#include "platform/win/user_control.h"

#include "platform/rt/error.h"
#include "platform/win/form.h"
#include "platform/win/picture_box.h"
#include "platform/win/pointer_input.h"
#include "platform/win/text_box.h"

namespace tabrix::win {

// The lambda reads foreColour_ each time it runs, so a later SetForeColor is seen by the window.
UserControl::UserControl(std::string typeName)
    : typeName_(std::move(typeName)), window_([this] { return foreColour_; }) {}

UserControl::~UserControl() = default;

Form* UserControl::HostForm() {
    return site_ != nullptr ? site_->ParentForm() : nullptr;
}

// With a site, the twips are converted to the container's units (integer division, rounding down)
// and the site's Move brings the resize back here; without one, the extent is applied and Resize
// raised directly.
void UserControl::SetWidth(std::int32_t twips) {
    if (site_ != nullptr) {
        const std::int32_t w =
            site_->ContainerScale() == ScaleMode::kTwips ? twips : twips / kTwipsPerPixel;
        site_->Move(site_->Left(), site_->Top(), w, site_->Height());
    } else {
        ApplyExtent(twips, height_);
        UserControl_Resize();
    }
}

void UserControl::SetHeight(std::int32_t twips) {
    if (site_ != nullptr) {
        const std::int32_t h =
            site_->ContainerScale() == ScaleMode::kTwips ? twips : twips / kTwipsPerPixel;
        site_->Move(site_->Left(), site_->Top(), site_->Width(), h);
    } else {
        ApplyExtent(width_, twips);
        UserControl_Resize();
    }
}

void UserControl::ApplyExtent(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
    // Pixel size is twips divided by kTwipsPerPixel, truncated; the resized surface is filled with
    // the background colour.
    window_.surface().Resize(width / kTwipsPerPixel, height / kTwipsPerPixel, backColour_);
}

void UserControl::SetBackColor(Colour colour) {
    backColour_ = colour;
    Cls();
}

Font UserControl::AmbientFont() {
    Form* form = HostForm();
    return form != nullptr ? form->GetFont() : Font{};
}

void UserControl::Cls() {
    Surface& s = window_.surface();
    s.FillRect(0, 0, s.width(), s.height(), backColour_);
}

// The name is recorded even without a site; the hook is copied so it stays alive if the handler
// reassigns OnPropertyChanged.
void UserControl::PropertyChanged(const std::string& name) {
    changed_.push_back(name);
    if (site_ != nullptr && site_->OnPropertyChanged) {
        auto hook = site_->OnPropertyChanged;
        hook(name);
    }
}

void ThrowNoUserControl(const std::string& name) {
    throw rt::Error(rt::kErrObjectRequired, name + " has no instance: its form is not loaded");
}

UserControlSite::UserControlSite(ControlOwner& owner, std::string name, Control* container)
    : Control(owner, std::move(name), "usercontrol", container) {}

UserControlSite::~UserControlSite() {
    if (instance_ != nullptr) {
        // Clears the back pointer, since the shared instance may still be alive after its site is
        // gone.
        instance_->site_ = nullptr;
    }
}

PropertyBag UserControlSite::SaveProperties() {
    PropertyBag bag;
    if (instance_ != nullptr) {
        instance_->RaiseWriteProperties(bag);
    }
    return bag;
}

void UserControlSite::Move(std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height) {
    // Taken before Control::Move, after which Width() and Height() return the new values; a move
    // without a size change raises no Resize.
    const bool resized = width != Width() || height != Height();
    Control::Move(left, top, width, height);
    if (instance_ != nullptr && resized) {
        // Turns container units back into twips for ApplyExtent.
        const int factor = ContainerScale() == ScaleMode::kTwips ? 1 : kTwipsPerPixel;
        instance_->ApplyExtent(width * factor, height * factor);
        instance_->RaiseResize();
    }
}

void UserControlSite::ResetForLoad() {
    Control::ResetForLoad();
    // The bag is emptied at each load, so Design() must store the properties again; an empty bag
    // makes AfterDesign choose InitProperties.
    stored_ = PropertyBag{};
}

void UserControlSite::AfterDesign() {
    std::shared_ptr<UserControl> instance = Make();
    // site_ and instance_ are set before any event, so Initialize can reach HostForm and
    // AmbientFont and Instance() is not null; Bind comes last, so the container's handlers miss
    // the start-up events.
    instance->site_ = this;
    const int factor = ContainerScale() == ScaleMode::kTwips ? 1 : kTwipsPerPixel;
    instance->ApplyExtent(Width() * factor, Height() * factor);
    instance_ = instance;
    instance->RaiseInitialize();
    if (stored_.empty()) {
        instance->RaiseInitProperties();
    } else {
        // A copy, so ReadProperties cannot alter the bag used at the next load.
        PropertyBag bag = stored_;
        instance->RaiseReadProperties(bag);
    }
    instance->RaiseResize();
    Bind(*instance);
}

void UserControlSite::OnUnload() {
    Control::OnUnload();
    // Moved out first so Instance() is already null while Terminate runs.
    std::shared_ptr<UserControl> instance = std::move(instance_);
    instance_.reset();
    if (instance == nullptr) {
        return;
    }
    // Ending runs at unload (not when the form is discarded); the object itself goes once
    // nothing of the form runs any more.
    Form* form = ParentForm();
    if (form == nullptr || !form->Discarding()) {
        rt::Step([&] { instance->RaiseTerminate(); });
    }
    if (form != nullptr) {
        form->Retire(instance);
    }
}

ScaleMode UserControlSite::EventScale() const {
    return instance_ != nullptr ? instance_->OwnScale() : ScaleMode::kTwips;
}

void UserControlSite::Prepare(const AuthorAction& action) const {
    if (instance_ == nullptr) {
        // An unloaded control takes no action; only key and pointer actions are accepted.
        ThrowNoUserControl(FullName());
    }
    if (action.kind != ActionKind::kKey && !IsPointerAction(action)) {
        Refuse(action);
    }
}

void UserControlSite::Perform(const AuthorAction& action) {
    // The local shared_ptr keeps the instance alive while its handlers run, even if they unload
    // the form.
    std::shared_ptr<UserControl> uc = instance_;
    if (uc == nullptr) {
        return;
    }
    const float x = ToEventUnits(action.x);
    const float y = ToEventUnits(action.y);
    switch (action.kind) {
        case ActionKind::kKey: {
            // Only KeyDown and KeyPress are raised here; a key code of 0 skips KeyPress.
            std::int16_t code = KeyCodeOf(action.key);
            uc->RaiseKeyDown(code, 0);
            std::int16_t ascii = code == 0 ? 0 : action.key;
            if (ascii != 0) {
                uc->RaiseKeyPress(ascii);
            }
            return;
        }
        case ActionKind::kClick:
            uc->RaiseClick();
            return;
        case ActionKind::kDblClick:
            uc->RaiseDblClick();
            return;
        case ActionKind::kMouseDown:
            uc->RaiseMouseDown(action.button, 0, x, y);
            return;
        case ActionKind::kMouseMove:
            uc->RaiseMouseMove(action.button, 0, x, y);
            return;
        case ActionKind::kMouseUp:
            uc->RaiseMouseUp(action.button, 0, x, y);
            return;
        default:
            Refuse(action);
    }
}

ControlInfo UserControlSite::Describe() const {
    ControlInfo info = Control::Describe();
    info.value = instance_ != nullptr ? instance_->TypeName() : "";
    return info;
}

Control* UserControlSite::FindConstituent(std::string_view name, int index) {
    return instance_ != nullptr ? instance_->FindControl(name, index) : nullptr;
}

std::optional<Surface> UserControlSite::ClientImage() const {
    if (instance_ == nullptr) {
        return std::nullopt;
    }
    // Copies the instance's surface, then draws its constituents over the copy; with no instance,
    // DrawInto draws nothing.
    Surface image = instance_->window().surface();
    DrawContained(*instance_, nullptr, image, 0, 0);
    return image;
}

void UserControlSite::DrawInto(Surface& target, int x, int y) const {
    if (auto image = ClientImage()) {
        target.Blit(*image, x, y);
    }
}

void UserControlSite::PostPaint() {
    Post([this] {
        // instance_ is read when the posted task runs, so an instance unloaded in between is not
        // painted; constituents are posted after the control's own Paint.
        if (std::shared_ptr<UserControl> uc = instance_) {
            uc->RaisePaint();
            for (Control* c : uc->Controls()) {
                c->PostPaint();
            }
        }
    });
}

}  // namespace tabrix::win
