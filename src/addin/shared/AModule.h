// Procedures and references the dialogs share: the host application, the add-in folder, text
// rules, paths, and the shell.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host/application.h"
#include "platform/win/picture_box.h"

namespace AModule {

// The host application received on connection; empty before it and after disconnection.
extern std::shared_ptr<tabrix::host::Application> HostApp;

// A second reference to the running host application, made on first use; the same application
// as HostApp while the add-in is connected. Fails with rt::Error when no editor runs.
std::shared_ptr<tabrix::host::Application> HostGlobalApp();

// The colour swatch that the colour selection dialog is editing: a picture box holding one
// colour as its background colour and as its tooltip text (HTML colour text). A dialog sets it
// immediately before it shows the colour selection dialog.
extern tabrix::win::PictureBox* TargetSwatch;

// The folder that holds the add-in library, where its data files and folders lie.
std::filesystem::path AddinFolder();
// Tests that link the add-in directly put its folder elsewhere; an empty path restores the
// library's own folder.
void SetAddinFolder(std::filesystem::path folder);

// Inserts markup at the caret of the active page: a text range from the page's selection is
// selected and the markup pasted over it, replacing the selection. With no page, or a selection
// that gives no text range (a selected picture), nothing is inserted; that is no error.
void PasteAtSelection(std::string_view html);

// Lets the author choose a picture through the editor's own Insert Picture dialog and returns
// the source the editor wrote for it; "" when the author cancels or a step fails. The page and
// its selection are left as they were.
std::string PickPictureSrc();

// The folder that receives pictures for the open page: for a saved page the folder its file lies
// in, inside the open web or not; for a page never saved the web's top folder. None when no web
// is open, or when the saved page's folder no longer exists.
std::shared_ptr<tabrix::host::SiteFolder> GetPageFolder();

// A file URL as a local path: "file:///home/a/b.gif" is "/home/a/b.gif" (the scheme dropped in
// any case); a text of 8 characters or fewer is left as it is, and "%20" is not decoded here.
std::string UrlToLocalPath(std::string_view s);

// True for a non-empty text made only of blanks, digits and the letters A-Z and a-z.
bool IsAlphaNumeric(std::string_view s);

// Every occurrence of a non-empty `find` replaced, ignoring case, left to right without overlap;
// the replacement is never searched again. An empty `find` leaves the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view repl);

// Opens a file or address with the desktop's default handler; callers ignore the result.
std::int32_t ShellOpen(const std::string& path);

}  // namespace AModule
