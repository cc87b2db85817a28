/*
 * Instantiates the label and option button arrays once, matching the extern declarations in the
 * header.
 */
#include "platform/win/control_array.h"

#include "platform/win/label.h"
#include "platform/win/option_button.h"

namespace tabrix::win {

template class ControlArray<Label>;
template class ControlArray<OptionButton>;

}  // namespace tabrix::win
