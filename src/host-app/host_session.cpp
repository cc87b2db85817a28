/*
 * Owns the running editor and its add-in loader, which Start creates together and Stop destroys,
 * and provides trace output and page path resolution for the console. Start wires the picture
 * answerer, the import hook and the trace into each new application, so a restart restores them.
 * Add-in loading, unloading and registration run while a BarSavesHeld guard batches the command
 * bars' saves. The trace state lives in trace_ and in file-level globals that wrap the runtime's
 * step observer.
 */
#include "host-app/host_session.h"

#include <iostream>
#include <string>
#include <vector>

#include "host-app/output.h"
#include "platform/rt/error.h"
#include "platform/win/answers.h"
#include "platform/win/settings_store.h"

namespace tabrix::hostapp {
namespace fs = std::filesystem;

namespace {

// Names each page trace event for output, e.g. an attribute change on the third source element of
// a td prints as "attr td 3 NAME". A kind outside the switch falls to "change".
std::string TraceTag(const page::TraceEvent& e) {
    switch (e.kind) {
        case page::TraceEvent::Kind::kPaste:
            return "paste";
        case page::TraceEvent::Kind::kOuterHTML:
            return "outerHTML " + e.tagName + " " + std::to_string(e.sourceIndex);
        case page::TraceEvent::Kind::kAttribute:
            return "attr " + e.tagName + " " + std::to_string(e.sourceIndex) + " " + e.name;
    }
    return "change";
}

// A report of the platform, one line on stderr: a line break in a name it quotes is shown
// escaped.
// The command bars save their layout once for all the changes made while this lives: the
// add-ins build or remove their menus control by control, and each save is synced to disk.
class BarSavesHeld {
  public:
    // Holds saves for the bars this application has now; ReleaseSaves runs when the guard leaves
    // scope, including through an exception.
    explicit BarSavesHeld(const std::shared_ptr<host::Application>& app)
        : bars_(app->CommandBarSet()) {
        bars_->HoldSaves();
    }
    ~BarSavesHeld() { bars_->ReleaseSaves(); }
    BarSavesHeld(const BarSavesHeld&) = delete;
    BarSavesHeld& operator=(const BarSavesHeld&) = delete;

  private:
    std::shared_ptr<host::CommandBars> bars_;
};

// Prints one stderr line per message, with CR and LF written as \r and \n.
void Warn(const std::string& message) {
    std::string line;
    for (char c : message) {
        line += c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    }
    std::cerr << "tabrix-host: " << line << std::endl;
}

// While the trace is on, the console listens to what rt::Step suppresses and prints each error
// as one event; a fault of the code still goes to whoever listened before (a test program).
rt::StepListener g_listenerBeforeTrace;
bool g_stepsTraced = false;

void PrintStepReport(const rt::StepReport& report) {
    if (report.kind == rt::StepReportKind::kSuppressedError) {
        PrintEvent("suppressed", ProcedureName(report.procedure) + ": " +
                                     std::to_string(report.number) + " " +
                                     std::string(report.text));
    } else if (g_listenerBeforeTrace.observer != nullptr) {
        g_listenerBeforeTrace.observer(report);
    }
}

// g_stepsTraced keeps a second "on" from installing the listener again, which would store the
// trace's own listener as the earlier one and lose the real one.
void TraceSteps(bool on) {
    if (on && !g_stepsTraced) {
        // SetStepObserver's return value is the listener replaced, which is kept so that non-error
        // reports can be passed on and the listener can be put back when the trace is turned off.
        g_listenerBeforeTrace = rt::SetStepObserver({&PrintStepReport, true});
    } else if (!on && g_stepsTraced) {
        rt::SetStepObserver(g_listenerBeforeTrace);
        g_listenerBeforeTrace = {};
    }
    g_stepsTraced = on;
}

}  // namespace

HostSession::HostSession() = default;

HostSession::~HostSession() {
    // A session still running when destroyed is stopped as a crash, without disconnecting the
    // add-ins.
    if (Running()) {
        Stop(true);
    }
    if (trace_) {
        TraceSteps(false);
    }
}

host::Application& HostSession::App() const {
    if (!app_) {
        throw rt::Error(rt::kErrObjectRequired, "the editor is not running");
    }
    return *app_;
}

host::AddinLoader& HostSession::Addins() const {
    if (!addins_) {
        throw rt::Error(rt::kErrObjectRequired, "the editor is not running");
    }
    return *addins_;
}

void HostSession::Start() {
    app_ = host::Application::Create(win::Settings(), Warn);
    // The picture dialog takes the next queued answer, which must be a picture or cancel; cancel
    // gives no path.
    app_->SetPictureAnswerer([]() -> std::optional<std::string> {
        const win::Answer a = win::TakeAnswer(
            "the picture dialog", {win::AnswerKind::kPicture, win::AnswerKind::kCancel});
        if (a.kind == win::AnswerKind::kCancel) {
            return std::nullopt;
        }
        return a.text;
    });
    // Reapplies the trace setting to the new application, so a trace turned on before a restart
    // stays on.
    SetTrace(trace_);
    app_->OpenWeb()->Hooks().imported = [this](const fs::path& source,
                                               const host::SiteFolder& folder) {
        if (trace_) {
            PrintEvent("import", source.string() + " -> " + folder.LocalPath().string());
        }
    };
    addins_ = std::make_unique<host::AddinLoader>(app_, win::Settings(), Warn);
    // The loader's callback holds only a weak pointer, so it does not keep the application alive,
    // and does nothing once the application is gone.
    std::weak_ptr<host::Application> weak = app_;
    addins_->SetBeforeUnload([weak] {
        if (auto app = weak.lock()) {
            app->ClearSinks();
        }
    });
    const BarSavesHeld held(app_);
    addins_->LoadAtStartup();
}

void HostSession::StopAtExit() {
    if (app_) {
        // Allocated once and never freed, so every open window's document stays alive past Stop
        // and until the process ends, across repeated calls.
        static auto* const kept = new std::vector<std::shared_ptr<page::Document>>();
        for (const auto& view : app_->Windows()) {
            kept->push_back(view->ViewDocument());
        }
    }
    Stop(false);
}

void HostSession::Stop(bool crash) {
    if (!app_) {
        return;
    }
    // A crash abandons the add-ins instead of shutting them down; only a clean shutdown holds the
    // bar saves.
    if (crash) {
        addins_->Abandon();
    } else {
        const BarSavesHeld held(app_);
        addins_->Shutdown();
    }
    app_->ClearSinks();
    // The loader is reset before the application it was built with.
    addins_.reset();
    app_.reset();
}

void HostSession::Idle() {
    if (addins_) {
        addins_->FreeUnusedLibraries();
    }
}

void HostSession::SetTrace(bool on) {
    trace_ = on;
    TraceSteps(on);
    // With no application running, only trace_ is set; Start applies it to the next one.
    if (app_) {
        // Pages build no trace while nobody prints it.
        app_->SetPageTrace(
            on ? page::TraceHook([](const page::TraceEvent& e) { PrintEvent(TraceTag(e), e.text); })
               : page::TraceHook());
    }
}

void HostSession::RegisterAddin(const std::string& library) {
    const BarSavesHeld held(app_);
    Addins().RegisterLibrary(library);
}

void HostSession::UnregisterAddin(const std::string& library) {
    const BarSavesHeld held(app_);
    Addins().UnregisterLibrary(library);
}

fs::path HostSession::PagePath(const std::string& text) const {
    const fs::path path(text);
    // Absolute paths, a stopped editor or no web location leave the text as given. Otherwise, e.g.
    // a web at "/w" and "a/b.htm", the result is "/w/a/b.htm".
    if (path.is_absolute() || !app_ || app_->OpenWeb()->WebLocation().empty()) {
        return path;
    }
    return fs::path(app_->OpenWeb()->WebLocation()) / path;
}

}  // namespace tabrix::hostapp
