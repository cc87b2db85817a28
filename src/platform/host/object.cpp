/*
 * Defines Object's virtual destructor out of line, in this one source file.
 */
#include "platform/host/object.h"

namespace tabrix::host {

// Defaulted, so destroying an Object does nothing beyond its derived parts.
Object::~Object() = default;

}  // namespace tabrix::host
