// The common dialog control: the colour dialog and the file open and save dialogs.
//
// One object per control instance. Each Show records what it shows and takes its answer from
// the answer queue: "color #RRGGBB" or "cancel" for the colour dialog, "file PATH" or "cancel"
// for the file dialogs. The object keeps Color (black at first) and FileName between showings;
// a cancelled dialog changes neither, and raises rt::Error(kErrCancel) when CancelError is set.
// A relative file answer is taken inside InitDir; the save dialog adds DefaultExt to a name
// without an extension. The open dialog does not require the file to exist.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/system_colours.h"

namespace tabrix::win {

class CommonDialog {
  public:
    bool CancelError() const { return cancelError_; }
    void SetCancelError(bool on) { cancelError_ = on; }
    std::int32_t Flags() const { return flags_; }
    void SetFlags(std::int32_t flags) { flags_ = flags; }
    Colour Color() const { return color_; }
    void SetColor(Colour colour) { color_ = colour; }
    const std::string& Filter() const { return filter_; }
    void SetFilter(std::string filter) { filter_ = std::move(filter); }
    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(std::string ext) { defaultExt_ = std::move(ext); }
    const std::string& FileName() const { return file_name_; }
    void SetFileName(std::string name) { file_name_ = std::move(name); }
    // The chosen file's name without its folder.
    std::string FileTitle() const;
    const std::string& InitDir() const { return initDir_; }
    void SetInitDir(std::string dir) { initDir_ = std::move(dir); }
    const std::string& DialogTitle() const { return title_; }
    void SetDialogTitle(std::string title) { title_ = std::move(title); }

    void ShowColor();
    void ShowOpen();
    void ShowSave();

  private:
    void ShowFile(bool save);
    bool Cancelled();

    bool cancelError_ = false;
    std::int32_t flags_ = 0;
    Colour color_ = 0;
    std::string filter_;
    std::string defaultExt_;
    std::string file_name_;
    std::string initDir_;
    std::string title_;
};

}  // namespace tabrix::win
