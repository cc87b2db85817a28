// The arithmetic of the Table Effects colourings: which colour text each row or cell gets.
// Writing the texts into the page is the dialog's job; these functions only choose them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tabrix::tables {

// "#" and the three channels in upper-case hexadecimal, each at least two digits.
std::string RGBToHTML(std::int16_t R, std::int16_t G, std::int16_t B);

// The gradient from colour 1 to colour 2 (colour values 0x00BBGGRR; the top byte is ignored)
// at `position` of a run of `steps` + 1 positions. Red and green step in double precision; blue
// steps in single precision, so 15 positions from #000000 to #FFFFFF give "#80807F" at 7.
// Position 0 is colour 1 whatever the steps; with fewer than 1 step every position is colour 1.
std::string GradientColourAt(std::int32_t colour1, std::int32_t colour2, std::int32_t steps,
                             std::int32_t position);

// The colour texts of a run of `count` rows or cells, from colour 1 in the first to colour 2 in
// the last; one position gives colour 1, none gives nothing.
std::vector<std::string> GradientColours(std::int32_t colour1, std::int32_t colour2,
                                         std::int32_t count);

// Alternate colours: the first, third, fifth ... row or cell (position 0, 2, 4 ...) takes colour
// 1, the others colour 2.
const std::string& AlternateColour(std::int32_t position, const std::string& colour1,
                                   const std::string& colour2);

// Checker board: the cell at row r and position c (both from 0) takes colour 2 when r + c is
// odd, colour 1 otherwise.
const std::string& CheckerColour(std::int32_t row, std::int32_t position,
                                 const std::string& colour1, const std::string& colour2);

}  // namespace tabrix::tables
