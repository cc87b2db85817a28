#include "host-app/dialog_commands.h"

#include "platform/rt/error.h"

namespace tabrix::hostapp {

namespace {

[[noreturn]] void NoDialog() {
    throw rt::Error(rt::kErrObjectRequired, "no dialog is open");
}

}  // namespace

void DialogSet(const std::string&, const std::string&) {
    NoDialog();
}
void DialogClick(const std::string&) {
    NoDialog();
}
void DialogDoubleClick(const std::string&, std::optional<float>, std::optional<float>) {
    NoDialog();
}
void DialogChoose(const std::string&, const std::string&) {
    NoDialog();
}
void DialogSpin(const std::string&, bool) {
    NoDialog();
}
void DialogKey(const std::string&, const std::string&) {
    NoDialog();
}
void DialogMouse(const std::string&, const std::string&, float, float, const std::string&) {
    NoDialog();
}
void DialogClose(const std::optional<std::string>&) {
    NoDialog();
}
void DialogShow() {
    NoDialog();
}
void DialogSnapshot(const std::string&, const std::string&) {
    NoDialog();
}

}  // namespace tabrix::hostapp
