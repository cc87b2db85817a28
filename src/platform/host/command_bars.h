// The editor's command bars: bars of controls, popups holding further controls, buttons with a
// Click event.
//
// Captions are matched exactly. A control added as not temporary, and every bar, is part of the
// saved layout: when a layout store is attached (CommandBars::AttachStore), every change to
// them is written at once, so a restart of the editor, even after a crash, finds them again.
// Several editors share the layout: a save writes only the bars this editor added, changed or
// deleted since it last read or wrote the layout, and takes every other bar from the file as it
// stands then, so a bar another editor added meanwhile is kept.
// Built-in controls carry the editor's own Id and run the editor's action when executed;
// controls of add-ins have Id 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/event_source.h"
#include "platform/host/object.h"

namespace tabrix::win {
class SettingsStore;
}

namespace tabrix::host {

// Control types.
namespace ControlType {
enum Kind : std::int32_t { Button = 1, Popup = 10 };
}  // namespace ControlType

// Command-bar positions.
namespace BarPosition {
enum Kind : std::int32_t {
    Left = 0,
    Top = 1,
    Right = 2,
    Bottom = 3,
    Floating = 4,
    Popup = 5,
    MenuBar = 6,
};
}  // namespace BarPosition

// Button styles: 3 shows the icon and the caption.
namespace ButtonStyle {
enum Kind : std::int32_t {
    Automatic = 0,
    Icon = 1,
    Caption = 2,
    IconAndCaption = 3,
};
}  // namespace ButtonStyle

// The Id of a control that is not one of the editor's own.
inline constexpr std::int32_t kCustomControlId = 1;
// The editor's built-in "From File..." picture command.
inline constexpr std::int32_t kInsertPictureFromFileId = 2619;

class CommandBars;
class CommandBarControls;

class CommandBarControl : public Object, public std::enable_shared_from_this<CommandBarControl> {
  public:
    struct Properties {
        ControlType::Kind type = ControlType::Button;
        std::int32_t id = kCustomControlId;
        std::string caption;
        bool beginGroup = false;
        bool visible = true;
        std::int32_t style = ButtonStyle::Automatic;
        std::int32_t faceId = 0;
        bool temporary = false;
    };

    CommandBarControl(std::weak_ptr<CommandBars> owner, Properties properties);

    ControlType::Kind Type() const { return p_.type; }
    std::int32_t Id() const { return p_.id; }
    bool Temporary() const { return p_.temporary; }

    const std::string& Caption() const { return p_.caption; }
    void SetCaption(std::string caption);
    bool BeginGroup() const { return p_.beginGroup; }
    void SetBeginGroup(bool value);
    bool Visible() const { return p_.visible; }
    void SetVisible(bool value);
    // Buttons only: a popup fails with rt::Error kErrNotSupported.
    std::int32_t Style() const;
    void SetStyle(std::int32_t style);
    std::int32_t FaceId() const;
    void SetFaceId(std::int32_t faceId);

    // A popup's own controls; a button fails with rt::Error kErrNotSupported.
    std::shared_ptr<CommandBarControls> Controls() const;

    // Removes the control, and a popup's controls with it. Fails when already deleted.
    void Delete(std::optional<bool> Temporary = std::nullopt);
    bool Deleted() const { return deleted_; }

    // A button raises Click to every bound sink; unless a sink sets the cancel-default flag, a
    // built-in button then runs the editor's action. A popup does nothing.
    void Execute();

    // The button's Click event: the clicked button and the cancel-default flag.
    EventSource<CommandBarControl&, bool&> Click;

    const Properties& Props() const { return p_; }

  private:
    friend class CommandBarControls;
    // A popup has no button properties: rt::Error kErrNotSupported naming `property`.
    void RequireButton(const char* property) const;
    void Changed() const;

    std::weak_ptr<CommandBars> owner_;
    Properties p_;
    std::shared_ptr<CommandBarControls> children_;  // popups only
    std::weak_ptr<CommandBarControls> parent_;
    bool deleted_ = false;
};

using CommandBarButton = CommandBarControl;
using CommandBarPopup = CommandBarControl;

class CommandBarControls : public Object, public std::enable_shared_from_this<CommandBarControls> {
  public:
    explicit CommandBarControls(std::weak_ptr<CommandBars> owner);

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // The first control of this caption; a miss fails with rt::Error kErrInvalidCall.
    std::shared_ptr<CommandBarControl> Item(std::string_view caption) const;
    // By position from 1; out of range fails with rt::Error kErrInvalidCall.
    std::shared_ptr<CommandBarControl> Item(std::int32_t index) const;
    std::shared_ptr<CommandBarControl> Find(std::string_view caption) const;  // none on a miss
    const std::vector<std::shared_ptr<CommandBarControl>>& All() const { return items_; }

    // Adds a button (type 1) or a popup (type 10) before the control at position `Before` (from
    // 1; none: at the end). `Id` of a built-in control makes a copy of it. Other types and
    // positions out of range fail with rt::Error kErrInvalidCall.
    std::shared_ptr<CommandBarControl> Add(std::int32_t Type = ControlType::Button,
                                           std::optional<std::int32_t> Id = std::nullopt,
                                           std::optional<std::string> Parameter = std::nullopt,
                                           std::optional<std::int32_t> Before = std::nullopt,
                                           std::optional<bool> Temporary = std::nullopt);

  private:
    friend class CommandBarControl;
    friend class CommandBars;
    std::shared_ptr<CommandBarControl> Insert(CommandBarControl::Properties properties,
                                              std::size_t at);
    void Remove(const CommandBarControl& control);

    std::weak_ptr<CommandBars> owner_;
    std::vector<std::shared_ptr<CommandBarControl>> items_;
};

class CommandBar : public Object {
  public:
    CommandBar(std::weak_ptr<CommandBars> owner, std::string name, std::int32_t position,
               bool builtIn);

    const std::string& Name() const { return name_; }
    bool BuiltIn() const { return builtIn_; }
    std::shared_ptr<CommandBarControls> Controls() const { return controls_; }

    std::int32_t Position() const { return position_; }
    // The positions 0 to 6; a value outside them, a popup position on any bar, or a move of
    // the menu bar off the menu-bar position is refused with rt::Error kErrInvalidCall.
    void SetPosition(std::int32_t position);

  private:
    std::weak_ptr<CommandBars> owner_;
    std::string name_;
    std::int32_t position_;
    bool builtIn_;
    std::shared_ptr<CommandBarControls> controls_;
};

class CommandBars : public Object, public std::enable_shared_from_this<CommandBars> {
  public:
    // The editor's own bars: "Menu Bar" (menus "File", "Edit", "View", "Insert", "Tools",
    // "Help") and the toolbar "Insert" ("Picture" > "From File...").
    static std::shared_ptr<CommandBars> CreateDefault();
    // Told, one line each, of a layout that cannot be read and of a layout that cannot be
    // saved; the editor shows it to the author.
    using Reporter = std::function<void(const std::string& message)>;

    // The layout saved in `store` when it holds one, else the default layout; either way the
    // result is attached to the store. A damaged bar record is reported and dropped whole: the
    // editor's own bar comes back with its default layout, an added bar as a new empty one.
    // A layout of a format this editor does not read is reported and left as it is for the
    // whole run: the editor starts with its default layout and saves none of it.
    static std::shared_ptr<CommandBars> Load(win::SettingsStore& store, Reporter report = {});

    std::int32_t Count() const { return static_cast<std::int32_t>(bars_.size()); }
    // The bar of this name; a miss fails with rt::Error kErrInvalidCall.
    std::shared_ptr<CommandBar> Item(std::string_view name) const;
    std::shared_ptr<CommandBar> Find(std::string_view name) const;  // none on a miss
    const std::vector<std::shared_ptr<CommandBar>>& All() const { return bars_; }

    // Adds an empty floating toolbar; a name already in use fails with kErrInvalidCall.
    std::shared_ptr<CommandBar> Add(std::string name,
                                    std::int32_t position = BarPosition::Floating);

    // Saves the layout to `store` on every change from now on (and once now).
    void AttachStore(win::SettingsStore& store);
    // Replaces the reporter (none: problems go untold).
    void SetReporter(Reporter report);

    // Runs the editor's action of a built-in control.
    void SetBuiltInAction(std::int32_t id, std::function<void()> action);
    void RunBuiltIn(std::int32_t id) const;

    // Unbinds the sinks of every Click (before the code they live in goes away).
    void ClearSinks();

    // Writes the layout now (called on each change), merged with the file's as it stands. A
    // failure is told to the reporter, and the changes are written by the next save.
    void Save();
    // While held (holds nest), changes are saved once, when the last hold ends: a burst of
    // changes, such as an add-in building its menus, writes the layout once, not at each step.
    void HoldSaves() { ++holds_; }
    void ReleaseSaves();

  private:
    // Appends a bar, or inserts it at index `at`.
    std::shared_ptr<CommandBar> AddBar(std::string name, std::int32_t position, bool builtIn,
                                       std::optional<std::size_t> at = std::nullopt);
    void BuildDefault();
    void Restore(const win::SettingsStore& store, const Reporter& report);
    // Adds the bar of one record; false (and nothing added) when the record is damaged.
    bool RestoreBar(std::string_view record);

    // Bars' names and records.
    using Records = std::vector<std::pair<std::string, std::string>>;
    // Every bar as this editor holds it now.
    Records Current() const;
    // The layout's keys as the file holds them now, made into the layout to write: this
    // editor's records of the bars it changed (`ours` against `baseline_`), the file's of every
    // other bar. False, changing nothing, when the file's layout is of another format.
    bool Merge(std::vector<std::pair<std::string, std::string>>& keys, const Records& ours) const;

    std::vector<std::shared_ptr<CommandBar>> bars_;
    win::SettingsStore* store_ = nullptr;
    int holds_ = 0;
    bool savePending_ = false;
    // Each bar's record as this editor last read or wrote it.
    Records baseline_;
    // The file holds a layout of another format: it is left as it is for the whole run.
    bool keepFileLayout_ = false;
    Reporter report_;
    std::vector<std::pair<std::int32_t, std::function<void()>>> actions_;
};

}  // namespace tabrix::host
