// The common base of the editor's objects.
//
// The editor hands its add-ins untyped object references (the application of a connection, the
// add-in instance); an add-in views them as the interface it expects with
// std::dynamic_pointer_cast, which gives none when the object is not of that kind.
#pragma once

namespace tabrix::host {

class Object {
  public:
    // Out of line, so that the type's identity, which a cast in an add-in compares, lives in the
    // platform library alone.
    virtual ~Object();
};

}  // namespace tabrix::host
