/*
 * Converts between colour values and HLS on a 0 to 240 scale. HLSToRGB brings its inputs into
 * range, derives the levels m1 and m2 from luminance and saturation, and asks HueToRGB for each
 * channel at hues 80 apart. RGBToHLS works from the largest and smallest channel. Sums and
 * products that could overflow go through CheckedAdd, CheckedSub and CheckedMul.
 */
#include "colour/model/MobrinLibColor.h"

#include <algorithm>
#include <ostream>

#include "platform/rt/number.h"

namespace MobrinLibColor {
namespace {

using tabrix::rt::CheckedAdd;
using tabrix::rt::CheckedMul;
using tabrix::rt::CheckedSub;
using tabrix::rt::ToInt32;

constexpr std::int32_t kScale = 240;

// A hue anywhere on the number line, put on the circle 0 to 239; 0 to 240 stay as they are.
std::int32_t HueOnCircle(std::int32_t hue) {
    // 240 passes unchanged even though it is 0 on the circle; HueToRGB gives 240 the same channel
    // values as 0, so the result matches.
    if (hue >= 0 && hue <= kScale) {
        return hue;
    }
    // C++ % keeps the dividend's sign: -30 % 240 is -30, moved to 210.
    const std::int32_t rest = hue % kScale;
    return rest < 0 ? rest + kScale : rest;
}

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
    return std::min(std::max(value, low), high);
}

// A channel on the 0 to 240 scale as a byte: scaled by 256 and clamped to 0 to 255.
std::int32_t ChannelByte(std::int32_t level) {
    // Example: level 240 gives 240*256/240 = 256, clamped to 255; level 120 gives 128.
    return Clamp(ToInt32(static_cast<double>(CheckedMul(level, 256)) / kScale), 0, 255);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const HLSColor& hls) {
    return out << '(' << hls.H << ", " << hls.S << ", " << hls.L << ')';
}

std::int32_t HueToRGB(std::int32_t m1, std::int32_t m2, std::int32_t hue) {
    if (hue < 0) {
        hue = CheckedAdd(hue, kScale);
    }
    if (hue > kScale) {
        hue = CheckedSub(hue, kScale);
    }
    // Bands of 40: below 40 the channel rises from m1 towards m2, from 40 to below 120 it is m2,
    // from 120 to below 160 it falls back, and from 160 on it is m1.
    if (hue < kScale / 6) {
        const std::int32_t product = CheckedMul(CheckedSub(m2, m1), hue);
        return ToInt32(static_cast<double>(product) / kScale * 6 + m1);
    }
    if (hue < kScale / 2) {
        return m2;
    }
    if (hue < kScale * 2 / 3) {
        const std::int32_t product = CheckedMul(CheckedSub(160, hue), CheckedSub(m2, m1));
        return ToInt32(static_cast<double>(product) / kScale * 6 + m1);
    }
    return m1;
}

std::int32_t HLSToRGB(const HLSColor& hls) {
    const std::int32_t H = HueOnCircle(hls.H);
    const std::int32_t S = Clamp(hls.S, 0, kScale);
    const std::int32_t L = Clamp(hls.L, 0, kScale);
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
    if (S == 0) {
        red = green = blue = ChannelByte(L);
    } else {
        std::int32_t m2;
        // Example: L 120 and S 240 give m2 = 120*480/240 = 240 and m1 = 0, the full colour.
        if (L <= kScale / 2) {
            m2 = ToInt32(static_cast<double>(L * (kScale + S)) / kScale);
        } else {
            m2 = ToInt32((L + S) - static_cast<double>(L * S) / kScale);
        }
        const std::int32_t m1 = 2 * L - m2;
        red = ChannelByte(HueToRGB(m1, m2, H + 80));
        green = ChannelByte(HueToRGB(m1, m2, H));
        blue = ChannelByte(HueToRGB(m1, m2, H - 80));
    }
    return red + 256 * green + 65536 * blue;
}

HLSColor RGBToHLS(std::int32_t color) {
    const std::int32_t R = RedOf(color);
    const std::int32_t G = GreenOf(color);
    const std::int32_t B = BlueOf(color);
    const std::int32_t mx = MaxOf(R, G, B);
    const std::int32_t mn = MinOf(R, G, B);
    HLSColor hls;
    // White: 510/512*240 = 239.06, rounded to 239, so a colour value never yields luminance 240.
    hls.L = ToInt32(static_cast<double>(mx + mn) / 512 * kScale);
    // Grey (all channels equal) returns with H and S left at 0.
    if (mx == mn) {
        return hls;
    }
    const std::int32_t spread = mx - mn;
    if (hls.L <= kScale / 2) {
        hls.S = ToInt32(static_cast<double>(spread) / (mx + mn) * kScale);
    } else {
        hls.S = ToInt32(static_cast<double>(spread * kScale) / (512 - (mx + mn)));
    }
    const double dR = static_cast<double>(mx - R) / spread * kScale / 6;
    const double dG = static_cast<double>(mx - G) / spread * kScale / 6;
    const double dB = static_cast<double>(mx - B) / spread * kScale / 6;
    if (R == mx) {
        hls.H = ToInt32(dB - dG);
    } else if (G == mx) {
        hls.H = ToInt32((dR - dB) + 80);
    } else {
        hls.H = ToInt32((dG - dR) + 160);
    }
    // When red is largest and blue is above green, dB - dG is negative, hence the wrap.
    if (hls.H < 0) {
        hls.H += kScale;
    }
    return hls;
}

}  // namespace MobrinLibColor
