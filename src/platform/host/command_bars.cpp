/*
 * Implements command bars and their controls, and stores their layout in the settings store.
 * CommandBars owns the bars, each bar owns a control list, and each popup owns a child list; every
 * control and list keeps only a weak pointer to the owning CommandBars and calls Save after a
 * lasting change. Load runs Restore on the stored records, then BuildDefault adds whichever of the
 * editor's own bars are missing, then AttachStore saves. Save merges this editor's changes into
 * what the store holds at that moment, using baseline_ (the records last read or written), so that
 * bars changed by another editor meanwhile survive. Execute raises Click and then runs a built-in
 * action unless a sink cancels it.
 */
#include "platform/host/command_bars.h"

#include <algorithm>
#include <charconv>

#include "platform/rt/error.h"
#include "platform/win/settings_store.h"

namespace tabrix::host {

namespace {

// Where the layout lives in the settings store.
constexpr std::string_view kLayoutApplication = "Tabrix Host";
// A layout section holds a "Format" key and keys "Bar1", "Bar2", ..., each with the text record of
// one bar.
constexpr std::string_view kLayoutSection = "Command Bars";
constexpr std::string_view kLayoutFormat = "1";

// The editor's own popups; they carry ids of their own so that a restored layout knows them.
constexpr std::int32_t kMenuFileId = 30002;
constexpr std::int32_t kMenuEditId = 30003;
constexpr std::int32_t kMenuViewId = 30004;
constexpr std::int32_t kMenuInsertId = 30005;
constexpr std::int32_t kMenuToolsId = 30007;
constexpr std::int32_t kMenuHelpId = 30010;
constexpr std::int32_t kPicturePopupId = 30180;

constexpr std::string_view kMenuBarName = "Menu Bar";

// Returns only by throwing, so callers such as Item need no return after it.
[[noreturn]] void InvalidCall(const std::string& what) {
    throw rt::Error(rt::kErrInvalidCall, what);
}

// ---- layout text: one line per bar or control, fields separated by tabs

std::string EscapeField(std::string_view text) {
    // Escaping keeps each field free of tabs and line breaks, so the record can be split on them:
    // a caption "a<tab>b" is written as "a\tb" and a backslash as "\\".
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Reverses EscapeField. An unknown escape such as "\x" yields the bare character, and a lone
// trailing backslash is kept as it is.
std::string UnescapeField(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char n = text[++i];
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The result always has at least one part, empty parts included: "a\t\tb" gives "a", "" and "b",
// and "" gives one empty part. Callers therefore index [0] without a check.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// The whole text must be a decimal int32: "12" gives 12, while "12 ", "" and a value out of range
// give none.
std::optional<std::int32_t> Number(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void Tell(const CommandBars::Reporter& report, const std::string& message) {
    if (report) {
        report(message);
    }
}

// A key of the layout that holds a bar's record ("Bar1", "Bar2", ...).
bool IsBarKey(std::string_view key) {
    // "Bar" on its own is not a bar key; any longer key starting with "Bar" is one.
    return key.size() > 3 && key.substr(0, 3) == "Bar";
}

// The bar a record is of: its first line is the bar's name, position and built-in flag. None
// for a record too damaged to tell.
std::optional<std::string> RecordName(std::string_view record) {
    // A first line is read as name, position and built-in flag; anything other than three fields
    // makes the record unnamed.
    const auto head = Split(Split(record, '\n')[0], '\t');
    if (head.size() != 3 || head[0].empty()) {
        return std::nullopt;
    }
    return UnescapeField(head[0]);
}

void WriteControls(const CommandBarControls& controls, int depth, std::string& out) {
    for (const auto& c : controls.All()) {
        const auto& p = c->Props();
        // Temporary controls are never written, so they vanish at the next start.
        if (p.temporary) {
            continue;
        }
        // Each control is one line: depth, type, id, begin-group flag, visible flag, style, face
        // id and escaped caption. A popup's children follow at depth + 1.
        out += "\n" + std::to_string(depth) + "\t" + std::to_string(p.type) + "\t" +
               std::to_string(p.id) + "\t" + (p.beginGroup ? "1" : "0") + "\t" +
               (p.visible ? "1" : "0") + "\t" + std::to_string(p.style) + "\t" +
               std::to_string(p.faceId) + "\t" + EscapeField(p.caption);
        if (p.type == ControlType::Popup) {
            WriteControls(*c->Controls(), depth + 1, out);
        }
    }
}

// The record of a bar in the layout.
std::string RecordOf(const CommandBar& bar) {
    // The head line is escaped name, position and a 0 or 1 built-in flag, followed by the control
    // lines.
    std::string text = EscapeField(bar.Name()) + "\t" + std::to_string(bar.Position()) + "\t" +
                       (bar.BuiltIn() ? "1" : "0");
    WriteControls(*bar.Controls(), 0, text);
    return text;
}

}  // namespace

// ---- CommandBarControl

CommandBarControl::CommandBarControl(std::weak_ptr<CommandBars> owner, Properties properties)
    : owner_(std::move(owner)), p_(std::move(properties)) {
    // Only a popup gets a child list; Controls on a button throws.
    if (p_.type == ControlType::Popup) {
        children_ = std::make_shared<CommandBarControls>(owner_);
    }
}

void CommandBarControl::Changed() const {
    // A temporary control, or one in a deleted subtree, changes nothing in the stored layout.
    if (p_.temporary || deleted_) {
        return;
    }
    if (auto owner = owner_.lock()) {
        owner->Save();
    }
}

void CommandBarControl::SetCaption(std::string caption) {
    p_.caption = std::move(caption);
    Changed();
}

void CommandBarControl::SetBeginGroup(bool value) {
    p_.beginGroup = value;
    Changed();
}

void CommandBarControl::SetVisible(bool value) {
    p_.visible = value;
    Changed();
}

void CommandBarControl::RequireButton(const char* property) const {
    if (p_.type != ControlType::Button) {
        throw rt::Error(rt::kErrNotSupported, std::string("a popup has no ") + property);
    }
}

std::int32_t CommandBarControl::Style() const {
    RequireButton("Style");
    return p_.style;
}

void CommandBarControl::SetStyle(std::int32_t style) {
    RequireButton("Style");
    // Styles below ButtonStyle::Automatic or above 15 are refused, and the style is left as it
    // was.
    if (style < ButtonStyle::Automatic || style > 15) {
        InvalidCall("invalid button style " + std::to_string(style));
    }
    p_.style = style;
    Changed();
}

std::int32_t CommandBarControl::FaceId() const {
    RequireButton("FaceId");
    return p_.faceId;
}

void CommandBarControl::SetFaceId(std::int32_t faceId) {
    RequireButton("FaceId");
    p_.faceId = faceId;
    Changed();
}

std::shared_ptr<CommandBarControls> CommandBarControl::Controls() const {
    if (!children_) {
        throw rt::Error(rt::kErrNotSupported, "a button has no Controls");
    }
    return children_;
}

void CommandBarControl::Delete(std::optional<bool> /*Temporary*/) {
    auto parent = parent_.lock();
    // A second Delete finds deleted_ set, and a control whose list is gone has no parent to leave;
    // both fail.
    if (deleted_ || !parent) {
        InvalidCall("the control \"" + p_.caption + "\" was deleted");
    }
    // Mark the whole subtree first, so that nothing in it saves itself on the way out.
    std::vector<CommandBarControl*> stack{this};
    // An explicit stack marks nested popups of any depth without recursion.
    while (!stack.empty()) {
        CommandBarControl* c = stack.back();
        stack.pop_back();
        c->deleted_ = true;
        if (c->children_) {
            for (const auto& child : c->children_->items_) {
                stack.push_back(child.get());
            }
        }
    }
    auto self = shared_from_this();  // keep alive while the parent lets go of it
    parent->Remove(*this);
    // Clearing the parent makes any later Delete of this object fail.
    parent_.reset();
    // One save for the whole subtree, after it is out of its list.
    if (auto owner = owner_.lock()) {
        owner->Save();
    }
}

void CommandBarControl::Execute() {
    if (deleted_) {
        InvalidCall("the control \"" + p_.caption + "\" was deleted");
    }
    if (p_.type != ControlType::Button) {
        return;
    }
    auto self = shared_from_this();  // a sink may delete the button
    bool cancelDefault = false;
    // Every sink gets the same flag by reference; any of them can set it to stop the built-in
    // action.
    Click.Raise(*this, cancelDefault);
    // Custom controls have no built-in action; RunBuiltIn ignores an id with no action.
    if (!cancelDefault && p_.id != kCustomControlId) {
        if (auto owner = owner_.lock()) {
            owner->RunBuiltIn(p_.id);
        }
    }
}

// ---- CommandBarControls

CommandBarControls::CommandBarControls(std::weak_ptr<CommandBars> owner)
    : owner_(std::move(owner)) {}

std::shared_ptr<CommandBarControl> CommandBarControls::Find(std::string_view caption) const {
    // Captions need not be unique; the first match in list order is returned.
    for (const auto& c : items_) {
        if (c->Caption() == caption) {
            return c;
        }
    }
    return nullptr;
}

std::shared_ptr<CommandBarControl> CommandBarControls::Item(std::string_view caption) const {
    if (auto c = Find(caption)) {
        return c;
    }
    InvalidCall("no control \"" + std::string(caption) + "\"");
}

std::shared_ptr<CommandBarControl> CommandBarControls::Item(std::int32_t index) const {
    // Indexes are 1-based: with 3 controls, 1 to 3 are valid.
    if (index < 1 || index > Count()) {
        InvalidCall("no control number " + std::to_string(index));
    }
    return items_[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<CommandBarControl> CommandBarControls::Insert(
    CommandBarControl::Properties properties, std::size_t at) {
    auto control = std::make_shared<CommandBarControl>(owner_, std::move(properties));
    control->parent_ = weak_from_this();
    // A position past the end is clamped, so the control is appended.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(at, items_.size())),
                  control);
    return control;
}

void CommandBarControls::Remove(const CommandBarControl& control) {
    std::erase_if(items_, [&](const auto& c) { return c.get() == &control; });
}

std::shared_ptr<CommandBarControl> CommandBarControls::Add(std::int32_t Type,
                                                           std::optional<std::int32_t> Id,
                                                           std::optional<std::string> /*Parameter*/,
                                                           std::optional<std::int32_t> Before,
                                                           std::optional<bool> Temporary) {
    if (Type != ControlType::Button && Type != ControlType::Popup) {
        InvalidCall("unsupported control type " + std::to_string(Type));
    }
    // Before runs from 1 to Count + 1, and Count + 1 appends: with 3 controls, Before 4 appends
    // and 5 fails.
    if (Before && (*Before < 1 || *Before > Count() + 1)) {
        InvalidCall("no position " + std::to_string(*Before) + " among " + std::to_string(Count()) +
                    " controls");
    }
    CommandBarControl::Properties p;
    p.type = static_cast<ControlType::Kind>(Type);
    p.temporary = Temporary.value_or(false);
    // The only built-in id accepted is the picture command, and only as a button; it gets that
    // command's caption, so Execute runs the editor's picture action.
    if (Id && *Id != kCustomControlId) {
        if (*Id != kInsertPictureFromFileId || Type != ControlType::Button) {
            InvalidCall("no built-in control " + std::to_string(*Id));
        }
        p.id = *Id;
        p.caption = "From File...";
    }
    auto control =
        Insert(std::move(p), Before ? static_cast<std::size_t>(*Before - 1) : items_.size());
    // Adding a temporary control writes nothing.
    if (!control->Temporary()) {
        if (auto owner = owner_.lock()) {
            owner->Save();
        }
    }
    return control;
}

// ---- CommandBar

CommandBar::CommandBar(std::weak_ptr<CommandBars> owner, std::string name, std::int32_t position,
                       bool builtIn)
    : owner_(owner),
      name_(std::move(name)),
      position_(position),
      builtIn_(builtIn),
      controls_(std::make_shared<CommandBarControls>(owner)) {}

void CommandBar::SetPosition(std::int32_t position) {
    // Only the built-in "Menu Bar" may be at BarPosition::MenuBar, and it may be nowhere else; no
    // bar may take Popup.
    const bool menuBar = builtIn_ && name_ == kMenuBarName;
    if (position < BarPosition::Left || position > BarPosition::MenuBar ||
        position == BarPosition::Popup || (position == BarPosition::MenuBar) != menuBar) {
        InvalidCall("the bar \"" + name_ + "\" cannot take position " + std::to_string(position));
    }
    position_ = position;
    if (auto owner = owner_.lock()) {
        owner->Save();
    }
}

// ---- CommandBars

std::shared_ptr<CommandBar> CommandBars::AddBar(std::string name, std::int32_t position,
                                                bool builtIn, std::optional<std::size_t> at) {
    // The index is clamped to the end; without one, the bar is appended.
    auto bar = std::make_shared<CommandBar>(weak_from_this(), std::move(name), position, builtIn);
    bars_.insert(bars_.begin() +
                     static_cast<std::ptrdiff_t>(std::min(at.value_or(bars_.size()), bars_.size())),
                 bar);
    return bar;
}

void CommandBars::BuildDefault() {
    // Returns the new popup so that its children can be added at once.
    auto popup = [](CommandBarControls& in, std::int32_t id, std::string caption) {
        CommandBarControl::Properties p;
        p.type = ControlType::Popup;
        p.id = id;
        p.caption = std::move(caption);
        return in.Insert(std::move(p), in.items_.size());
    };
    auto fromFile = [](CommandBarControls& in) {
        CommandBarControl::Properties p;
        p.id = kInsertPictureFromFileId;
        p.caption = "From File...";
        p.style = ButtonStyle::IconAndCaption;
        in.Insert(std::move(p), in.items_.size());
    };
    // Only the bars not there yet: a restored layout keeps its own. They take their places
    // first among the bars.
    if (!Find(kMenuBarName)) {
        // The menu bar goes in at index 0 and the Insert bar at index 1; with fewer bars, the
        // clamp in AddBar appends.
        auto& menus = *AddBar(std::string(kMenuBarName), BarPosition::MenuBar, true, 0)->Controls();
        popup(menus, kMenuFileId, "File");
        popup(menus, kMenuEditId, "Edit");
        popup(menus, kMenuViewId, "View");
        fromFile(
            *popup(*popup(menus, kMenuInsertId, "Insert")->Controls(), kPicturePopupId, "Picture")
                 ->Controls());
        popup(menus, kMenuToolsId, "Tools");
        popup(menus, kMenuHelpId, "Help");
    }
    if (!Find("Insert")) {
        auto& insert = *AddBar("Insert", BarPosition::Top, true, 1)->Controls();
        fromFile(*popup(insert, kPicturePopupId, "Picture")->Controls());
    }
}

std::shared_ptr<CommandBars> CommandBars::CreateDefault() {
    auto bars = std::make_shared<CommandBars>();
    bars->BuildDefault();
    return bars;
}

namespace {

// These two names are the only bars whose records must carry the built-in flag.
bool IsEditorsOwnBar(std::string_view name) {
    return name == kMenuBarName || name == "Insert";
}

bool IsFlag(std::string_view text) {
    return text == "0" || text == "1";
}

}  // namespace

bool CommandBars::RestoreBar(std::string_view record) {
    const auto lines = Split(record, '\n');
    const auto head = Split(lines[0], '\t');
    // A head line that has no name, has other than three fields, or has a flag other than 0 or 1
    // makes the record damaged.
    if (head.size() != 3 || head[0].empty() || !IsFlag(head[2])) {
        return false;
    }
    const std::string name = UnescapeField(head[0]);
    const auto position = Number(head[1]);
    const bool builtIn = head[2] == "1";
    const bool menuBar = name == kMenuBarName;
    // The built-in flag must match the name, so a user bar claiming to be built in is damaged. The
    // menu bar must be at MenuBar, and any other bar between Left and Floating.
    if (!position || builtIn != IsEditorsOwnBar(name) ||
        (menuBar ? *position != BarPosition::MenuBar
                 : *position < BarPosition::Left || *position > BarPosition::Floating)) {
        return false;
    }
    // Each control goes into the last popup one level up; any line out of that order, or not
    // readable, makes the whole record damaged.
    auto bar = std::make_shared<CommandBar>(weak_from_this(), name, *position, builtIn);
    std::vector<std::shared_ptr<CommandBarControls>> levels{bar->Controls()};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto f = Split(lines[i], '\t');
        if (f.size() != 8) {
            return false;
        }
        const auto depth = Number(f[0]), type = Number(f[1]), id = Number(f[2]),
                   style = Number(f[5]), face = Number(f[6]);
        // The depth may be at most one deeper than the last popup: after a popup at depth 0,
        // levels has two entries and depth 1 is allowed, but after a button at depth 0, depth 1 is
        // damaged.
        if (!depth || !type || !id || !style || !face || *depth < 0 ||
            static_cast<std::size_t>(*depth) >= levels.size() ||
            (*type != ControlType::Button && *type != ControlType::Popup) || !IsFlag(f[3]) ||
            !IsFlag(f[4])) {
            return false;
        }
        CommandBarControl::Properties p;
        p.type = static_cast<ControlType::Kind>(*type);
        p.id = *id;
        p.beginGroup = f[3] == "1";
        p.visible = f[4] == "1";
        p.style = *style;
        p.faceId = *face;
        p.caption = UnescapeField(f[7]);
        // Resizing drops any deeper levels, so a line at a lower depth closes the popups it
        // leaves.
        levels.resize(static_cast<std::size_t>(*depth) + 1);
        auto control = levels.back()->Insert(std::move(p), levels.back()->items_.size());
        if (control->Type() == ControlType::Popup) {
            levels.push_back(control->Controls());
        }
    }
    bars_.push_back(std::move(bar));
    return true;
}

void CommandBars::Restore(const win::SettingsStore& store, const Reporter& report) {
    const auto keys = store.Section(kLayoutApplication, kLayoutSection);
    // With no stored section, nothing is restored and BuildDefault supplies the whole layout.
    if (keys.empty()) {
        return;
    }
    const auto format =
        std::find_if(keys.begin(), keys.end(), [](const auto& kv) { return kv.first == "Format"; });
    // A layout with no Format key is read as this editor's format.
    if (format != keys.end() && format->second != kLayoutFormat) {
        // Another program's layout: it stays as it is, so that program finds it again.
        keepFileLayout_ = true;
        Tell(report,
             "the command-bar layout in the settings file is of an unknown format; the "
             "editor starts with its default layout and does not save it, leaving the file's "
             "layout as it is");
        return;
    }
    for (const auto& [key, record] : keys) {
        if (!IsBarKey(key)) {
            continue;
        }
        const auto head = Split(Split(record, '\n')[0], '\t');
        // The escaped form of the name is what the messages show.
        const std::string_view shownName = head[0];
        const std::string name = UnescapeField(shownName);
        // Only the first record of a name is kept.
        if (!name.empty() && Find(name)) {
            Tell(report, "the settings file holds the command bar \"" + std::string(shownName) +
                             "\" twice; the record " + key + " is dropped");
            continue;
        }
        if (RestoreBar(record)) {
            // What this editor read of the bar; a damaged record gives none, so the repaired
            // bar counts as changed and is written back.
            baseline_.emplace_back(name, RecordOf(*bars_.back()));
            continue;
        }
        // A damaged record is dropped whole: the editor's own bar comes back with its default
        // layout, a bar added later as a new empty one, and the next save replaces the record.
        if (name.empty() || (head.size() != 3 && !IsEditorsOwnBar(name))) {
            Tell(report,
                 "the settings file holds a damaged command-bar record " + key + "; it is dropped");
        } else if (IsEditorsOwnBar(name)) {
            Tell(report, "the settings file holds a damaged layout of the command bar \"" +
                             std::string(shownName) + "\"; it starts from its default layout");
        } else {
            Tell(report, "the settings file holds a damaged layout of the command bar \"" +
                             std::string(shownName) + "\"; it starts again as a new empty bar");
            // Not entered in baseline_, so the next save counts it as changed and writes it.
            AddBar(name, BarPosition::Floating, false);
        }
    }
}

std::shared_ptr<CommandBars> CommandBars::Load(win::SettingsStore& store, Reporter report) {
    auto bars = std::make_shared<CommandBars>();
    bars->report_ = std::move(report);
    // Any exception while reading discards everything restored so far, including the baseline, so
    // the editor starts from the default layout alone.
    try {
        bars->Restore(store, bars->report_);
    } catch (const std::exception& e) {
        bars->bars_.clear();
        bars->baseline_.clear();
        Tell(bars->report_, std::string("cannot read the command-bar layout: ") + e.what() +
                                "; the editor starts with its default layout");
    }
    bars->BuildDefault();  // the editor's own bars that were not restored
    // Saves at once, which writes bars added by BuildDefault and repaired records into the store.
    bars->AttachStore(store);
    return bars;
}

std::shared_ptr<CommandBar> CommandBars::Find(std::string_view name) const {
    for (const auto& bar : bars_) {
        if (bar->Name() == name) {
            return bar;
        }
    }
    return nullptr;
}

std::shared_ptr<CommandBar> CommandBars::Item(std::string_view name) const {
    if (auto bar = Find(name)) {
        return bar;
    }
    InvalidCall("no command bar \"" + std::string(name) + "\"");
}

std::shared_ptr<CommandBar> CommandBars::Add(std::string name, std::int32_t position) {
    // An empty name or one already in use is refused.
    if (name.empty() || Find(name)) {
        InvalidCall("a command bar \"" + name + "\" cannot be added");
    }
    if (position < BarPosition::Left || position > BarPosition::Floating) {
        InvalidCall("a new bar cannot take position " + std::to_string(position));
    }
    auto bar = AddBar(std::move(name), position, false);
    Save();
    return bar;
}

void CommandBars::AttachStore(win::SettingsStore& store) {
    store_ = &store;
    Save();
}

void CommandBars::SetReporter(Reporter report) {
    report_ = std::move(report);
}

void CommandBars::ReleaseSaves() {
    // Each release lowers the hold count; the release that brings it to zero runs one save if any
    // save was held back meanwhile.
    if (holds_ > 0 && --holds_ == 0 && savePending_) {
        savePending_ = false;
        Save();
    }
}

CommandBars::Records CommandBars::Current() const {
    Records records;
    for (const auto& bar : bars_) {
        records.emplace_back(bar->Name(), RecordOf(*bar));
    }
    return records;
}

// Returns false and leaves keys untouched when the store holds another format; otherwise keys are
// replaced by the merged layout.
bool CommandBars::Merge(std::vector<std::pair<std::string, std::string>>& keys,
                        const Records& ours) const {
    const auto format =
        std::find_if(keys.begin(), keys.end(), [](const auto& kv) { return kv.first == "Format"; });
    if (format != keys.end() && format->second != kLayoutFormat) {
        return false;
    }
    const auto recordIn = [](const Records& records, std::string_view name) {
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const auto& r) { return r.first == name; });
        return found == records.end() ? nullptr : &found->second;
    };
    // Added, changed or deleted by this editor since it last read or wrote the layout.
    const auto changedHere = [&](std::string_view name) {
        const std::string* now = recordIn(ours, name);
        const std::string* before = recordIn(baseline_, name);
        // A bar counts as changed here when it was added (now but not before), deleted (before but
        // not now), or its record differs from the baseline.
        return now == nullptr ? before != nullptr : before == nullptr || *now != *before;
    };
    Records file;
    // The file's records are reduced by the same rules reading uses, so merging and reading see
    // the same bars.
    for (const auto& [key, record] : keys) {
        const auto name = IsBarKey(key) ? RecordName(record) : std::nullopt;
        // A record too damaged to name a bar, or a bar's second record, is dropped, as reading
        // the layout drops it.
        if (name && recordIn(file, *name) == nullptr) {
            file.emplace_back(*name, record);
        }
    }
    // This editor's bars in its own order: its record of each it changed, the file's of the
    // others (none when another editor has deleted the bar meanwhile).
    Records merged;
    for (const auto& [name, record] : ours) {
        if (changedHere(name)) {
            merged.emplace_back(name, record);
        } else if (const std::string* stands = recordIn(file, name)) {
            merged.emplace_back(name, *stands);
        }
    }
    // The bars only the file holds, each after the bar before it in the file (first when none
    // is), unless this editor deleted it.
    for (auto bar = file.begin(); bar != file.end(); ++bar) {
        // A bar this editor holds is already placed, and one it deleted (changed here and not
        // held) stays deleted.
        if (recordIn(ours, bar->first) != nullptr || changedHere(bar->first)) {
            continue;
        }
        auto at = merged.begin();
        // The walk goes back through the bars before this one in the file until one is found in
        // merged: with file A, X, B and ours A, B, X is placed after A, giving A, X, B. If none is
        // found, it goes first.
        for (auto before = bar; before != file.begin() && at == merged.begin();) {
            --before;
            const auto found = std::find_if(merged.begin(), merged.end(), [&](const auto& r) {
                return r.first == before->first;
            });
            if (found != merged.end()) {
                at = found + 1;
            }
        }
        merged.insert(at, *bar);
    }
    // Bars are renumbered from Bar1 after Format, and any other keys in the section are dropped.
    std::vector<std::pair<std::string, std::string>> layout{{"Format", std::string(kLayoutFormat)}};
    for (std::size_t n = 0; n < merged.size(); ++n) {
        layout.emplace_back("Bar" + std::to_string(n + 1), std::move(merged[n].second));
    }
    keys = std::move(layout);
    return true;
}

void CommandBars::Save() {
    // Nothing is written while no store is attached, or once the store is known to hold another
    // format.
    if (store_ == nullptr || keepFileLayout_) {
        return;
    }
    if (holds_ > 0) {
        savePending_ = true;
        return;
    }
    Records ours = Current();
    bool otherFormat = false;
    try {
        // The callback's result tells UpdateSection whether to write: false for a foreign format.
        store_->UpdateSection(kLayoutApplication, kLayoutSection, [&](auto& keys) {
            otherFormat = !Merge(keys, ours);
            return !otherFormat;
        });
    } catch (const std::exception& e) {
        // The changes stay changes: the next save writes them.
        Tell(report_, std::string("cannot save the command bars: ") + e.what());
        return;
    }
    if (otherFormat) {
        keepFileLayout_ = true;
        Tell(report_,
             "the command-bar layout in the settings file is now of an unknown format; it is "
             "left as it is, and the editor's layout is not saved");
        return;
    }
    // The baseline moves only after a successful write, so a failed save is retried as a change
    // next time.
    baseline_ = std::move(ours);
}

void CommandBars::SetBuiltInAction(std::int32_t id, std::function<void()> action) {
    // Each id has at most one action; setting it again replaces the earlier one.
    std::erase_if(actions_, [id](const auto& a) { return a.first == id; });
    actions_.emplace_back(id, std::move(action));
}

void CommandBars::RunBuiltIn(std::int32_t id) const {
    for (const auto& [known, action] : actions_) {
        // An unknown id or an empty action does nothing.
        if (known == id && action) {
            action();
            return;
        }
    }
}

void CommandBars::ClearSinks() {
    // Walks every control list of every bar with an explicit stack, clearing each control's Click
    // sinks, popups included.
    std::vector<std::shared_ptr<CommandBarControls>> stack;
    for (const auto& bar : bars_) {
        stack.push_back(bar->Controls());
    }
    while (!stack.empty()) {
        auto controls = stack.back();
        stack.pop_back();
        for (const auto& c : controls->All()) {
            c->Click.Clear();
            if (c->Type() == ControlType::Popup) {
                stack.push_back(c->Controls());
            }
        }
    }
}

}  // namespace tabrix::host
