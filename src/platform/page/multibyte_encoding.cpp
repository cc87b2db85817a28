#include "platform/page/multibyte_encoding.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/page/html_parser.h"
#include "platform/rt/cp1252.h"

namespace tabrix::page {

namespace {

using html_parser::EncodingIndex;

// The bytes of one character packed into a number, the first byte highest. Every sequence of
// two or more bytes begins with a byte of 0x80 or more, so the number tells its own length.
using Packed = std::uint32_t;
constexpr Packed kNone = 0xFFFFFFFF;
constexpr char32_t kNoCharacter = 0xFFFFFFFF;

Packed Pack(std::initializer_list<unsigned> bytes) {
    Packed p = 0;
    for (const unsigned b : bytes) {
        p = p << 8 | b;
    }
    return p;
}

void AppendPacked(std::string& out, Packed p) {
    int length = p >= 0x1000000 ? 4 : p >= 0x10000 ? 3 : p >= 0x100 ? 2 : 1;
    while (length-- > 0) {
        out += static_cast<char>((p >> (8 * length)) & 0xFF);
    }
}

unsigned ByteAt(std::string_view bytes, std::size_t i) {
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0x100;  // 0x100: the end
}

bool In(unsigned byte, unsigned low, unsigned high) {
    return byte >= low && byte <= high;
}

// The code point at `pointer` of an index, 0 for none.
char32_t At(std::span<const unsigned long> index, std::size_t pointer) {
    return pointer < index.size() ? static_cast<char32_t>(index[pointer]) : 0;
}

// The first pointer of each code point in an index, optionally leaving a run of pointers out.
std::unordered_map<char32_t, std::size_t> FirstPointers(std::span<const unsigned long> index,
                                                        std::size_t skipFrom = 0,
                                                        std::size_t skipTo = 0) {
    std::unordered_map<char32_t, std::size_t> first;
    for (std::size_t p = 0; p < index.size(); ++p) {
        if (index[p] != 0 && !(p >= skipFrom && p < skipTo)) {
            first.emplace(static_cast<char32_t>(index[p]), p);
        }
    }
    return first;
}

// The characters decoded at one place: one, or two for the few Big5 codes of a letter and its
// accent.
struct Decoded {
    std::size_t length = 0;  // 0: no character begins there
    char32_t cp[2] = {0, 0};
    int count = 1;
};

Decoded One(std::size_t length, char32_t cp) {
    Decoded d;
    if (cp != 0 || length == 1) {
        d.length = length;
        d.cp[0] = cp;
    }
    return d;
}

void AppendDecoded(std::string& out, const Decoded& d) {
    for (int k = 0; k < d.count; ++k) {
        rt::AppendUtf8(out, d.cp[k]);
    }
}

void AppendUndecoded(std::string& out, std::string_view bytes, std::size_t i) {
    rt::AppendUtf8(out, rt::Cp1252ToCodePoint(static_cast<unsigned char>(bytes[i])));
}

// An encoding without shift states: every character's bytes read the same wherever they stand,
// so what each character is written as is worked out once, in a table.
class StatelessEncoding : public MultiByteEncoding {
  public:
    std::string decode(std::string_view bytes) const override {
        std::string out;
        out.reserve(bytes.size() + bytes.size() / 2);
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (static_cast<unsigned char>(bytes[i]) < 0x80) {
                out += bytes[i++];
                continue;
            }
            const Decoded d = decodeAt(bytes, i);
            if (d.length == 0) {
                AppendUndecoded(out, bytes, i);
                ++i;
            } else {
                AppendDecoded(out, d);
                i += d.length;
            }
        }
        return out;
    }

    bool holds(char32_t cp) const override { return codeOf(cp) != kNone; }

    Encoded encode(std::string_view utf8) const override {
        Encoded e;
        e.bytes.reserve(utf8.size());
        std::size_t pos = 0;
        while (pos < utf8.size()) {
            if (static_cast<unsigned char>(utf8[pos]) < 0x80 && codeOf(utf8[pos]) != kNone) {
                e.bytes += utf8[pos++];
                continue;
            }
            const char32_t cp = rt::NextUtf8(utf8, pos);
            const Packed p = codeOf(cp);
            if (p == kNone) {
                e.unheld = cp;
                return e;
            }
            AppendPacked(e.bytes, p);
        }
        return e;
    }

  protected:
    // The character whose bytes begin at bytes[i] (a byte of 0x80 or more).
    virtual Decoded decodeAt(std::string_view bytes, std::size_t i) const = 0;
    // The bytes the standard's encoder writes for the character, kNone for none.
    virtual Packed standardCode(char32_t cp) const = 0;
    // Every sequence of two or more bytes the decoder may read a character from, in the order
    // of the index's pointers.
    virtual void forEachSequence(const std::function<void(Packed)>& visit) const = 0;
    // A code the table of written characters cannot give (a character outside the BMP).
    virtual Packed computedCode(char32_t) const { return kNone; }

  private:
    Packed codeOf(char32_t cp) const {
        std::call_once(built_, [this] { build(); });
        if (cp < bmp_.size()) {
            return bmp_[cp];
        }
        if (const auto it = astral_.find(cp); it != astral_.end()) {
            return it->second;
        }
        return computedCode(cp);
    }

    // The single character these bytes read as, or kNoCharacter when they read as anything
    // else.
    char32_t readBack(Packed p) const {
        std::string bytes;
        AppendPacked(bytes, p);
        if (static_cast<unsigned char>(bytes[0]) < 0x80) {
            return bytes.size() == 1 ? static_cast<char32_t>(bytes[0]) : kNoCharacter;
        }
        const Decoded d = decodeAt(bytes, 0);
        return d.length == bytes.size() && d.count == 1 ? d.cp[0] : kNoCharacter;
    }

    void set(char32_t cp, Packed p) const {
        if (cp < bmp_.size()) {
            bmp_[cp] = p;
        } else {
            astral_.emplace(cp, p);
        }
    }

    bool known(char32_t cp) const {
        return cp < bmp_.size() ? bmp_[cp] != kNone : astral_.count(cp) != 0;
    }

    void build() const {
        bmp_.assign(0x10000, kNone);
        // What the standard's encoder writes, where its decoder reads it back as the character.
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            const Packed p = standardCode(cp);
            if (p != kNone && readBack(p) == cp) {
                bmp_[cp] = p;
            }
        }
        // A character the encoder has no bytes for but the decoder reads from some: the first
        // such bytes, so a page that holds them is written back as it was.
        forEachSequence([this](Packed p) {
            const char32_t cp = readBack(p);
            if (cp != kNoCharacter && !known(cp)) {
                if (cp >= 0x10000) {
                    const Packed standard = standardCode(cp);
                    set(cp, standard != kNone && readBack(standard) == cp ? standard : p);
                } else {
                    set(cp, p);
                }
            }
        });
    }

    mutable std::once_flag built_;
    mutable std::vector<Packed> bmp_;
    mutable std::unordered_map<char32_t, Packed> astral_;
};

// Shift_JIS: JIS X 0208 in two bytes (with the user-defined rows read as private-use
// characters), half-width katakana in one.
class ShiftJis final : public StatelessEncoding {
  public:
    std::string_view name() const override { return "shift_jis"; }

  protected:
    Decoded decodeAt(std::string_view bytes, std::size_t i) const override {
        const unsigned lead = ByteAt(bytes, i);
        if (lead == 0x80) {
            return One(1, 0x80);
        }
        if (In(lead, 0xA1, 0xDF)) {
            return One(1, 0xFF61 - 0xA1 + lead);
        }
        if (!In(lead, 0x81, 0x9F) && !In(lead, 0xE0, 0xFC)) {
            return {};
        }
        const unsigned trail = ByteAt(bytes, i + 1);
        if (!In(trail, 0x40, 0x7E) && !In(trail, 0x80, 0xFC)) {
            return {};
        }
        const std::size_t pointer =
            (lead - (lead < 0xA0 ? 0x81 : 0xC1)) * 188 + trail - (trail < 0x7F ? 0x40 : 0x41);
        if (pointer >= 8836 && pointer <= 10715) {
            return One(2, 0xE000 - 8836 + pointer);
        }
        return One(2, At(jis0208_, pointer));
    }

    Packed standardCode(char32_t cp) const override {
        if (cp <= 0x80) {
            return cp;
        }
        if (cp == 0xA5) {
            return 0x5C;
        }
        if (cp == 0x203E) {
            return 0x7E;
        }
        if (cp >= 0xFF61 && cp <= 0xFF9F) {
            return cp - 0xFF61 + 0xA1;
        }
        if (cp == 0x2212) {
            cp = 0xFF0D;
        }
        const auto it = pointers_.find(cp);
        return it == pointers_.end() ? kNone : CodeOf(it->second);
    }

    void forEachSequence(const std::function<void(Packed)>& visit) const override {
        for (std::size_t pointer = 0; pointer < 11280; ++pointer) {
            visit(CodeOf(pointer));
        }
    }

  private:
    static Packed CodeOf(std::size_t pointer) {
        const std::size_t lead = pointer / 188;
        const std::size_t trail = pointer % 188;
        return Pack({static_cast<unsigned>(lead + (lead < 0x1F ? 0x81 : 0xC1)),
                     static_cast<unsigned>(trail + (trail < 0x3F ? 0x40 : 0x41))});
    }

    std::span<const unsigned long> jis0208_ = html_parser::IndexOf(EncodingIndex::kJis0208);
    // The encoder leaves out the NEC-selected rows, whose characters stand again further on.
    std::unordered_map<char32_t, std::size_t> pointers_ = FirstPointers(jis0208_, 8272, 8836);
};

// EUC-JP: JIS X 0208 in two bytes, half-width katakana after 0x8E, JIS X 0212 after 0x8F.
class EucJp final : public StatelessEncoding {
  public:
    std::string_view name() const override { return "euc-jp"; }

  protected:
    Decoded decodeAt(std::string_view bytes, std::size_t i) const override {
        const unsigned lead = ByteAt(bytes, i);
        const unsigned second = ByteAt(bytes, i + 1);
        if (lead == 0x8E) {
            return In(second, 0xA1, 0xDF) ? One(2, 0xFF61 - 0xA1 + second) : Decoded{};
        }
        if (lead == 0x8F) {
            const unsigned third = ByteAt(bytes, i + 2);
            if (!In(second, 0xA1, 0xFE) || !In(third, 0xA1, 0xFE)) {
                return {};
            }
            return One(3, At(jis0212_, (second - 0xA1) * 94 + third - 0xA1));
        }
        if (!In(lead, 0xA1, 0xFE) || !In(second, 0xA1, 0xFE)) {
            return {};
        }
        return One(2, At(jis0208_, (lead - 0xA1) * 94 + second - 0xA1));
    }

    Packed standardCode(char32_t cp) const override {
        if (cp < 0x80) {
            return cp;
        }
        if (cp == 0xA5) {
            return 0x5C;
        }
        if (cp == 0x203E) {
            return 0x7E;
        }
        if (cp >= 0xFF61 && cp <= 0xFF9F) {
            return Pack({0x8E, static_cast<unsigned>(cp - 0xFF61 + 0xA1)});
        }
        if (cp == 0x2212) {
            cp = 0xFF0D;
        }
        const auto it = pointers_.find(cp);
        if (it == pointers_.end() || it->second >= 94 * 94) {
            return kNone;
        }
        return Pack({static_cast<unsigned>(it->second / 94 + 0xA1),
                     static_cast<unsigned>(it->second % 94 + 0xA1)});
    }

    void forEachSequence(const std::function<void(Packed)>& visit) const override {
        for (unsigned lead = 0xA1; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
                visit(Pack({lead, trail}));
            }
        }
        for (unsigned lead = 0xA1; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
                visit(Pack({0x8F, lead, trail}));
            }
        }
    }

  private:
    std::span<const unsigned long> jis0208_ = html_parser::IndexOf(EncodingIndex::kJis0208);
    std::span<const unsigned long> jis0212_ = html_parser::IndexOf(EncodingIndex::kJis0212);
    std::unordered_map<char32_t, std::size_t> pointers_ = FirstPointers(jis0208_);
};

// EUC-KR, as the standard reads it: the whole of the unified Hangul code.
class EucKr final : public StatelessEncoding {
  public:
    std::string_view name() const override { return "euc-kr"; }

  protected:
    Decoded decodeAt(std::string_view bytes, std::size_t i) const override {
        const unsigned lead = ByteAt(bytes, i);
        const unsigned trail = ByteAt(bytes, i + 1);
        if (!In(lead, 0x81, 0xFE) || !In(trail, 0x41, 0xFE)) {
            return {};
        }
        return One(2, At(index_, (lead - 0x81) * 190 + trail - 0x41));
    }

    Packed standardCode(char32_t cp) const override {
        if (cp < 0x80) {
            return cp;
        }
        const auto it = pointers_.find(cp);
        return it == pointers_.end() ? kNone : CodeOf(it->second);
    }

    void forEachSequence(const std::function<void(Packed)>& visit) const override {
        for (std::size_t pointer = 0; pointer < 126 * 190; ++pointer) {
            visit(CodeOf(pointer));
        }
    }

  private:
    static Packed CodeOf(std::size_t pointer) {
        return Pack({static_cast<unsigned>(pointer / 190 + 0x81),
                     static_cast<unsigned>(pointer % 190 + 0x41)});
    }

    std::span<const unsigned long> index_ = html_parser::IndexOf(EncodingIndex::kEucKr);
    std::unordered_map<char32_t, std::size_t> pointers_ = FirstPointers(index_);
};

// gb18030, and GBK written as it: two bytes from the index, four bytes for every other
// character.
class Gb18030 final : public StatelessEncoding {
  public:
    explicit Gb18030(std::string_view name) : name_(name) {}
    std::string_view name() const override { return name_; }

  protected:
    Decoded decodeAt(std::string_view bytes, std::size_t i) const override {
        const unsigned first = ByteAt(bytes, i);
        if (first == 0x80) {
            return One(1, 0x20AC);
        }
        if (!In(first, 0x81, 0xFE)) {
            return {};
        }
        const unsigned second = ByteAt(bytes, i + 1);
        if (In(second, 0x30, 0x39)) {
            const unsigned third = ByteAt(bytes, i + 2);
            const unsigned fourth = ByteAt(bytes, i + 3);
            if (!In(third, 0x81, 0xFE) || !In(fourth, 0x30, 0x39)) {
                return {};
            }
            const std::size_t pointer = (first - 0x81) * 12600 + (second - 0x30) * 1260 +
                                        (third - 0x81) * 10 + fourth - 0x30;
            return One(4, RangesCodePoint(pointer));
        }
        if (!In(second, 0x40, 0x7E) && !In(second, 0x80, 0xFE)) {
            return {};
        }
        return One(2, At(index_, (first - 0x81) * 190 + second - (second < 0x7F ? 0x40 : 0x41)));
    }

    Packed standardCode(char32_t cp) const override {
        if (cp < 0x80) {
            return cp;
        }
        if (cp == 0xE5E5) {
            return kNone;
        }
        if (cp == 0x20AC && name_ == "gbk") {
            return 0x80;
        }
        if (const auto it = pointers_.find(cp); it != pointers_.end()) {
            const std::size_t trail = it->second % 190;
            return Pack({static_cast<unsigned>(it->second / 190 + 0x81),
                         static_cast<unsigned>(trail + (trail < 0x3F ? 0x40 : 0x41))});
        }
        return computedCode(cp);
    }

    void forEachSequence(const std::function<void(Packed)>& visit) const override {
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail != 0x7F) {
                    visit(Pack({lead, trail}));
                }
            }
        }
    }

    // Four bytes from the ranges for what the two-byte index does not hold.
    Packed computedCode(char32_t cp) const override {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return kNone;
        }
        const std::size_t pointer = RangesPointer(cp);
        return Pack({static_cast<unsigned>(pointer / 12600 + 0x81),
                     static_cast<unsigned>(pointer % 12600 / 1260 + 0x30),
                     static_cast<unsigned>(pointer % 1260 / 10 + 0x81),
                     static_cast<unsigned>(pointer % 10 + 0x30)});
    }

  private:
    char32_t RangesCodePoint(std::size_t pointer) const {
        if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) {
            return 0;
        }
        if (pointer == 7457) {
            return 0xE7C7;
        }
        std::size_t offset = 0;
        char32_t base = 0;
        for (const auto& row : ranges_) {
            if (row[0] > pointer) {
                break;
            }
            offset = row[0];
            base = static_cast<char32_t>(row[1]);
        }
        return static_cast<char32_t>(base + pointer - offset);
    }

    std::size_t RangesPointer(char32_t cp) const {
        if (cp == 0xE7C7) {
            return 7457;
        }
        std::size_t offset = 0;
        char32_t base = 0;
        for (const auto& row : ranges_) {
            if (row[1] > cp) {
                break;
            }
            offset = row[0];
            base = static_cast<char32_t>(row[1]);
        }
        return offset + cp - base;
    }

    std::string_view name_;
    std::span<const unsigned long> index_ = html_parser::IndexOf(EncodingIndex::kGb18030);
    std::span<const unsigned long[2]> ranges_ = html_parser::Gb18030Ranges();
    std::unordered_map<char32_t, std::size_t> pointers_ = FirstPointers(index_);
};

// Big5 with the Hong Kong additions the standard reads. Four of its codes read as a letter and
// an accent; the writer does not write them (the headless browser stops reading a page at
// them), so the letter is written alone and the accent as a reference.
class Big5 final : public StatelessEncoding {
  public:
    std::string_view name() const override { return "big5"; }

  protected:
    Decoded decodeAt(std::string_view bytes, std::size_t i) const override {
        const unsigned lead = ByteAt(bytes, i);
        const unsigned trail = ByteAt(bytes, i + 1);
        if (!In(lead, 0x81, 0xFE) || (!In(trail, 0x40, 0x7E) && !In(trail, 0xA1, 0xFE))) {
            return {};
        }
        const std::size_t pointer = (lead - 0x81) * 157 + trail - (trail < 0x7F ? 0x40 : 0x62);
        for (const Pair& pair : kPairs) {
            if (pair.pointer == pointer) {
                Decoded d;
                d.length = 2;
                d.cp[0] = pair.first;
                d.cp[1] = pair.second;
                d.count = 2;
                return d;
            }
        }
        return One(2, At(index_, pointer));
    }

    Packed standardCode(char32_t cp) const override {
        if (cp < 0x80) {
            return cp;
        }
        const auto it = pointers_.find(cp);
        return it == pointers_.end() ? kNone : CodeOf(it->second);
    }

    void forEachSequence(const std::function<void(Packed)>& visit) const override {
        for (std::size_t pointer = 0; pointer < 126 * 157; ++pointer) {
            visit(CodeOf(pointer));
        }
    }

  private:
    struct Pair {
        std::size_t pointer;
        char32_t first;
        char32_t second;
    };
    static constexpr Pair kPairs[] = {
        {1133, 0xCA, 0x304}, {1135, 0xCA, 0x30C}, {1164, 0xEA, 0x304}, {1166, 0xEA, 0x30C}};

    static Packed CodeOf(std::size_t pointer) {
        const std::size_t trail = pointer % 157;
        return Pack({static_cast<unsigned>(pointer / 157 + 0x81),
                     static_cast<unsigned>(trail + (trail < 0x3F ? 0x40 : 0x62))});
    }

    // The encoder leaves out the Hong Kong rows, and takes the last of the codes of a few
    // characters that stand twice.
    static std::unordered_map<char32_t, std::size_t> EncoderPointers(
        std::span<const unsigned long> index) {
        constexpr std::size_t kFirstWritten = (0xA1 - 0x81) * 157;
        auto pointers = FirstPointers(index, 0, kFirstWritten);
        for (std::size_t p = kFirstWritten; p < index.size(); ++p) {
            switch (index[p]) {
                case 0x2550:
                case 0x255E:
                case 0x2561:
                case 0x256A:
                case 0x5341:
                case 0x5345:
                    pointers[static_cast<char32_t>(index[p])] = p;
                    break;
                default:
                    break;
            }
        }
        return pointers;
    }

    std::span<const unsigned long> index_ = html_parser::IndexOf(EncodingIndex::kBig5);
    std::unordered_map<char32_t, std::size_t> pointers_ = EncoderPointers(index_);
};

// ISO-2022-JP: ASCII, JIS X 0201 Roman, half-width katakana and JIS X 0208, switched between
// by escape sequences. The writer uses ASCII, Roman for the yen sign and the overline, and
// JIS X 0208; half-width katakana it does not write (the standard's encoder turns them into
// full-width ones).
class Iso2022Jp final : public MultiByteEncoding {
  public:
    std::string_view name() const override { return "iso-2022-jp"; }

    std::string decode(std::string_view bytes) const override {
        std::string out;
        out.reserve(bytes.size() + bytes.size() / 2);
        State state = State::kAscii;
        std::size_t i = 0;
        while (i < bytes.size()) {
            const unsigned b = ByteAt(bytes, i);
            if (b == 0x1B) {
                if (const auto next = EscapeAt(bytes, i)) {
                    state = *next;
                    i += 3;
                    continue;
                }
            } else if (const char32_t cp = CharacterAt(bytes, i, state)) {
                rt::AppendUtf8(out, cp);
                i += state == State::kJis0208 ? 2 : 1;
                continue;
            }
            AppendUndecoded(out, bytes, i);
            ++i;
        }
        return out;
    }

    bool holds(char32_t cp) const override { return Roman(cp) || pointers_.count(cp) != 0; }

    Encoded encode(std::string_view utf8) const override {
        Encoded e;
        e.bytes.reserve(utf8.size());
        State state = State::kAscii;
        const auto switchTo = [&](State wanted, const char* escape) {
            if (state != wanted) {
                e.bytes += escape;
                state = wanted;
            }
        };
        std::size_t pos = 0;
        while (pos < utf8.size()) {
            const char32_t cp = rt::NextUtf8(utf8, pos);
            if (cp < 0x80 && cp != 0x0E && cp != 0x0F && cp != 0x1B) {
                if (state != State::kRoman || cp == 0x5C || cp == 0x7E) {
                    switchTo(State::kAscii, "\x1B(B");
                }
                e.bytes += static_cast<char>(cp);
            } else if (cp == 0xA5 || cp == 0x203E) {
                switchTo(State::kRoman, "\x1B(J");
                e.bytes += cp == 0xA5 ? '\x5C' : '\x7E';
            } else if (const auto it = pointers_.find(cp); it != pointers_.end()) {
                switchTo(State::kJis0208, "\x1B$B");
                e.bytes += static_cast<char>(it->second / 94 + 0x21);
                e.bytes += static_cast<char>(it->second % 94 + 0x21);
            } else {
                e.unheld = cp;
                return e;
            }
        }
        switchTo(State::kAscii, "\x1B(B");
        return e;
    }

  private:
    enum class State { kAscii, kRoman, kKatakana, kJis0208 };

    static bool Roman(char32_t cp) {
        return (cp < 0x80 && cp != 0x0E && cp != 0x0F && cp != 0x1B) || cp == 0xA5 || cp == 0x203E;
    }

    static std::optional<State> EscapeAt(std::string_view bytes, std::size_t i) {
        const unsigned a = ByteAt(bytes, i + 1);
        const unsigned b = ByteAt(bytes, i + 2);
        if (a == '(') {
            switch (b) {
                case 'B':
                    return State::kAscii;
                case 'J':
                    return State::kRoman;
                case 'I':
                    return State::kKatakana;
                default:
                    return std::nullopt;
            }
        }
        if (a == '$' && (b == '@' || b == 'B')) {
            return State::kJis0208;
        }
        return std::nullopt;
    }

    // The character at bytes[i] in that state, 0 for none (and for the byte 0 itself, which
    // reads the same either way).
    char32_t CharacterAt(std::string_view bytes, std::size_t i, State state) const {
        const unsigned b = ByteAt(bytes, i);
        switch (state) {
            case State::kAscii:
            case State::kRoman:
                if (b >= 0x80 || b == 0x0E || b == 0x0F) {
                    return 0;
                }
                if (state == State::kRoman && (b == 0x5C || b == 0x7E)) {
                    return b == 0x5C ? 0xA5 : 0x203E;
                }
                return b;
            case State::kKatakana:
                return In(b, 0x21, 0x5F) ? 0xFF61 - 0x21 + b : 0;
            case State::kJis0208: {
                const unsigned trail = ByteAt(bytes, i + 1);
                if (!In(b, 0x21, 0x7E) || !In(trail, 0x21, 0x7E)) {
                    return 0;
                }
                return At(jis0208_, (b - 0x21) * 94 + trail - 0x21);
            }
        }
        return 0;
    }

    // Only the 94 x 94 rows can be written in two bytes of 0x21 to 0x7E.
    static std::unordered_map<char32_t, std::size_t> WrittenPointers(
        std::span<const unsigned long> index) {
        auto pointers = FirstPointers(index);
        std::erase_if(pointers, [](const auto& entry) { return entry.second >= 94 * 94; });
        return pointers;
    }

    std::span<const unsigned long> jis0208_ = html_parser::IndexOf(EncodingIndex::kJis0208);
    std::unordered_map<char32_t, std::size_t> pointers_ = WrittenPointers(jis0208_);
};

}  // namespace

const MultiByteEncoding* MultiByteEncoding::Named(std::string_view encoding) {
    if (encoding == "shift_jis") {
        static const ShiftJis e;
        return &e;
    }
    if (encoding == "euc-jp") {
        static const EucJp e;
        return &e;
    }
    if (encoding == "iso-2022-jp") {
        static const Iso2022Jp e;
        return &e;
    }
    if (encoding == "euc-kr") {
        static const EucKr e;
        return &e;
    }
    if (encoding == "gbk") {
        static const Gb18030 e("gbk");
        return &e;
    }
    if (encoding == "gb18030") {
        static const Gb18030 e("gb18030");
        return &e;
    }
    if (encoding == "big5") {
        static const Big5 e;
        return &e;
    }
    return nullptr;
}

}  // namespace tabrix::page
