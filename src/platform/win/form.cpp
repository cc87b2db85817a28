/*
 * Keeps every Form in three process-wide lists: the objects that exist, the visible ones in
 * showing order, and the modal stack; ActiveDialog and UnloadAllForms work from these. Load resets
 * the properties and parts, runs Design with designing_ set, then AfterDesign and Form_Load,
 * stopping once the form is unloaded. Show loads when needed, then either makes the form visible
 * or runs a modal loop until it hides or unloads. Busy counts the scopes running form code, and
 * windows passed to Retire are destroyed only when that count is zero.
 */
#include "platform/win/form.h"

#include <algorithm>

#include "platform/rt/error.h"
#include "platform/rt/scope_exit.h"
#include "platform/rt/text.h"
#include "platform/win/dialog_observer.h"
#include "platform/win/message_loop.h"
#include "platform/win/user_control.h"

namespace tabrix::win {
namespace {

// The lists below are never destroyed: a dialog object kept in a static of the add-in may be
// destroyed at the program's end after them, and its destructor still takes itself out.
std::vector<Form*>& Registry() {
    static auto* forms = new std::vector<Form*>;
    return *forms;
}

// Visible forms, the one shown (or brought forward) last at the end.
std::vector<Form*>& ShownOrder() {
    static auto* order = new std::vector<Form*>;
    return *order;
}

// Forms whose modal Show runs, innermost at the end.
std::vector<Form*>& ModalStack() {
    static auto* stack = new std::vector<Form*>;
    return *stack;
}

// For a site, the instance it hosts; for any other control, the user control it belongs to.
// MoveFocus compares these to see whether focus crosses a user control.
UserControl* UserControlOf(Control* c) {
    if (c == nullptr) {
        return nullptr;
    }
    if (auto* site = dynamic_cast<UserControlSite*>(c)) {
        return site->Instance();
    }
    return c->OwningUserControl();
}

// Focus on a site raises its user control's GotFocus and LostFocus in place of the control's own
// events.
bool IsSurfaceOf(Control* c) {
    return dynamic_cast<UserControlSite*>(c) != nullptr;
}

}  // namespace

Form::Form(std::string name) : name_(std::move(name)) {
    Registry().push_back(this);
}

Form::~Form() {
    std::erase(Registry(), this);
    std::erase(ShownOrder(), this);
    std::erase(ModalStack(), this);
}

void Form::SetClientSize(std::int32_t width, std::int32_t height) {
    p_.width = width;
    p_.height = height;
}

void Form::ResetProperties() {
    p_ = Properties{};
    p_.caption = name_;
}

Form::Busy::Busy(Form& form) : form_(form) {
    ++form_.busy_;
}

Form::Busy::~Busy() {
    if (--form_.busy_ == 0) {
        form_.FlushRetired();
    }
}

void Form::Retire(std::shared_ptr<void> window) {
    retired_.push_back(std::move(window));
    if (busy_ == 0) {
        FlushRetired();
    }
}

void Form::FlushRetired() {
    // Destroying a window may retire further ones; take them in rounds.
    while (!retired_.empty() && busy_ == 0) {
        // Moving the list out first lets destructors retire more windows into an empty retired_,
        // which the next round takes.
        auto batch = std::move(retired_);
        retired_.clear();
        batch.clear();
    }
}

void Form::Load() {
    if (loaded_) {
        return;
    }
    Busy busy(*this);
    loaded_ = true;
    focus_ = nullptr;
    ResetProperties();
    // Copies: a part may add or remove parts (array elements) while it resets.
    for (Part* part : std::vector<Part*>(Parts())) {
        part->ResetForLoad();
    }
    // ScopeExit clears designing_ even when Design throws.
    designing_ = true;
    {
        const rt::ScopeExit designed([this] { designing_ = false; });
        Design();
    }
    for (Part* part : std::vector<Part*>(Parts())) {
        // A part's AfterDesign may unload the form; the remaining parts and Form_Load are then
        // skipped.
        if (!loaded_) {
            return;
        }
        part->AfterDesign();
    }
    if (loaded_) {
        Form_Load();
    }
}

void Form::Show(ShowMode mode) {
    Busy busy(*this);
    if (!loaded_) {
        Load();
        // Form_Load may have unloaded the form; showing then fails with error 364.
        if (!loaded_) {
            throw rt::Error(kErrObjectUnloaded, "dialog " + name_ + " was unloaded while loading");
        }
    }
    if (mode == ShowMode::kModal && visible_) {
        throw rt::Error(kErrFormAlreadyShown,
                        "dialog " + name_ + " is already shown and cannot be shown modally");
    }
    if (mode == ShowMode::kModal) {
        RunModalLoop();
    } else {
        MakeVisible();
    }
}

// Moving the form to the end first lets a visible form come forward without another open report,
// paint or first focus.
void Form::MakeVisible() {
    std::erase(ShownOrder(), this);
    ShownOrder().push_back(this);
    if (visible_) {
        return;
    }
    visible_ = true;
    // announced_ pairs each open report with one close report in DropWindows; Hide keeps it, so
    // showing again after a hide reports nothing.
    if (!announced_) {
        announced_ = true;
        ReportShown(Shown{ShownKind::kDialogOpen, name_, p_.caption, "", 0, ""});
    }
    // The windows paint once they are on the screen.
    PostPaints();
    FirstFocus();
}

void Form::PostPaints() {
    for (Control* c : Controls()) {
        c->PostPaint();
    }
    // DropWindows replaces alive_, so a paint posted before an unload does nothing, even if the
    // form has loaded again by then.
    const std::weak_ptr<int> alive = alive_;
    PostMessage([this, alive] {
        if (!alive.expired() && loaded_ && visible_) {
            Busy busy(*this);
            Form_Paint();
        }
    });
}

// Only when nothing has focus: it goes to the lowest TabIndex among eligible controls, and
// stable_sort keeps creation order for equal indexes.
void Form::FirstFocus() {
    if (focus_ != nullptr) {
        return;
    }
    std::vector<Control*> order;
    for (Control* c : Controls()) {
        if (c->CanTakeFocus() && c->TabStop() && c->ShownOnScreen() && c->TakesInput()) {
            order.push_back(c);
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->TabIndex() < b->TabIndex();
    });
    if (!order.empty()) {
        MoveFocus(order.front());
    }
}

void Form::RunModalLoop() {
    ++modalDepth_;
    ModalStack().push_back(this);
    // Erases the last entry for this form, so nested modal loops pop in order even when exceptions
    // unwind them.
    const rt::ScopeExit unwind([this] {
        --modalDepth_;
        auto& stack = ModalStack();
        auto it = std::find(stack.rbegin(), stack.rend(), this);
        if (it != stack.rend()) {
            stack.erase(std::next(it).base());
        }
    });
    // Modal from the moment it shows: the first focus already belongs to it.
    MakeVisible();
    // Hide and unload bump showing_, so a Hide followed by Show from a handler still ends this
    // loop, although visible_ is true again.
    const std::uint64_t showing = showing_;
    LoopScope loop(LoopKind::kModal, "dialog " + name_);
    while (loaded_ && visible_ && showing_ == showing) {
        if (PendingMessages() > 0) {
            DoEvents();
            continue;
        }
        loop.WaitForInput();
    }
}

// An unloaded form is loaded first (Form_Load runs), then left loaded but invisible, with focus_
// kept.
void Form::Hide() {
    if (!loaded_) {
        Load();
    }
    if (!visible_) {
        return;
    }
    visible_ = false;
    ++showing_;
    std::erase(ShownOrder(), this);
}

void Form::Unload() {
    UnloadAs(UnloadMode::kCode);
}

void Form::CloseBox() {
    if (!loaded_ || !visible_) {
        throw rt::Error(rt::kErrInvalidCall, "dialog " + name_ + " is not shown");
    }
    if (!p_.controlBox) {
        throw rt::Error(rt::kErrInvalidCall, "dialog " + name_ + " has no close box");
    }
    UnloadAs(UnloadMode::kCloseBox);
}

// Either event may cancel, or may unload the form through a nested call; in both cases this call
// stops there.
void Form::UnloadAs(UnloadMode mode) {
    if (!loaded_ || unloading_) {
        return;
    }
    Busy busy(*this);
    std::int16_t cancel = 0;
    Form_QueryUnload(cancel, static_cast<std::int16_t>(mode));
    if (cancel != 0 || !loaded_) {
        return;
    }
    Form_Unload(cancel);
    if (cancel != 0 || !loaded_) {
        return;
    }
    DropWindows();
}

void Form::Discard() {
    if (!loaded_ || unloading_) {
        return;
    }
    Busy busy(*this);
    discarding_ = true;
    // Done clears discarding_ even when DropWindows throws.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{discarding_};
    DropWindows();
}

void Form::DropWindows() {
    // unloading_ makes Unload and Discard calls from a part's OnUnload return at once.
    unloading_ = true;
    const rt::ScopeExit done([this] { unloading_ = false; });
    // The windows go without focus events.
    focus_ = nullptr;
    for (Part* part : std::vector<Part*>(Parts())) {
        part->OnUnload();
    }
    alive_ = std::make_shared<int>(0);
    loaded_ = false;
    visible_ = false;
    ++showing_;
    std::erase(ShownOrder(), this);
    if (announced_) {
        announced_ = false;
        ReportShown(Shown{ShownKind::kDialogClose, name_, p_.caption, "", 0, ""});
    }
}

// For example, moving from a text box to a constituent of user control U raises the text box's
// LostFocus, then U's EnterFocus, then the constituent's GotFocus. A move within U raises neither
// ExitFocus nor EnterFocus.
void Form::MoveFocus(Control* target) {
    Control* old = focus_;
    if (old == target) {
        return;
    }
    Busy busy(*this);
    UserControl* oldUc = UserControlOf(old);
    UserControl* newUc = UserControlOf(target);
    focus_ = target;
    if (old != nullptr) {
        if (IsSurfaceOf(old)) {
            if (oldUc != nullptr) {
                oldUc->RaiseLostFocus();
            }
        } else {
            old->LostFocus();
        }
    }
    if (oldUc != nullptr && oldUc != newUc) {
        oldUc->RaiseExitFocus();
    }
    // A LostFocus or ExitFocus handler may have moved the focus again; the rest of the events then
    // belong to that newer move.
    if (focus_ != target || target == nullptr) {
        return;
    }
    if (newUc != nullptr && newUc != oldUc) {
        newUc->RaiseEnterFocus();
        if (focus_ != target) {
            return;
        }
    }
    if (IsSurfaceOf(target)) {
        if (newUc != nullptr) {
            newUc->RaiseGotFocus();
        }
    } else {
        target->GotFocus();
    }
}

const std::vector<Form*>& AllForms() {
    return Registry();
}

Form* FindLoadedForm(std::string_view name) {
    for (Form* f : Registry()) {
        if (f->IsLoaded() && rt::EqualsNoCase(f->Name(), name)) {
            return f;
        }
    }
    return nullptr;
}

Form* ModalDialog() {
    return ModalStack().empty() ? nullptr : ModalStack().back();
}

Form* ActiveDialog() {
    if (Form* modal = ModalDialog()) {
        return modal;
    }
    return ShownOrder().empty() ? nullptr : ShownOrder().back();
}

int UnloadAllForms() {
    int failed = 0;
    // Modal forms innermost first, then visible forms last shown first, then every form object;
    // done skips repeats, and Unload does nothing for a form that is not loaded.
    std::vector<Form*> order(ModalStack().rbegin(), ModalStack().rend());
    for (auto it = ShownOrder().rbegin(); it != ShownOrder().rend(); ++it) {
        order.push_back(*it);
    }
    for (Form* f : Registry()) {
        order.push_back(f);
    }
    std::vector<Form*> done;
    for (Form* f : order) {
        if (std::find(done.begin(), done.end(), f) != done.end()) {
            continue;
        }
        done.push_back(f);
        if (!rt::Step([f] { f->Unload(); })) {
            ++failed;
        }
    }
    return failed;
}

void DiscardAllForms() {
    // Copies: a form's windows going may make or end other form objects.
    for (Form* f : std::vector<Form*>(Registry())) {
        // Checked against the live registry, because discarding one form may destroy another form
        // object, whose destructor takes it out.
        if (std::find(Registry().begin(), Registry().end(), f) != Registry().end()) {
            f->Discard();
        }
    }
}

}  // namespace tabrix::win
