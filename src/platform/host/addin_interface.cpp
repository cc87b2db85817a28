/*
 * Defines IDTExtensibility2's virtual destructor out of line, as the default.
 */
#include "platform/host/addin_interface.h"

namespace tabrix::host {

IDTExtensibility2::~IDTExtensibility2() = default;

}  // namespace tabrix::host
