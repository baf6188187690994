/*
 * Gives two orderings of cells. CellNumber trims spaces, takes a sign and checks the shape of the
 * rest with NumberPart. NumberPart turns a decimal comma into a point so that std::from_chars can
 * parse the number. TextCollationKey recodes text that is not UTF-8 from code page 1252 and folds
 * letter case. It then turns the result into a strxfrm key, whose bytes compare in the locale's
 * order.
 */
#include "table/CellOrder.h"

#include "text/CaseFolding.h"
#include "text/Utf8.h"
#include "text/Windows1252.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace quorbel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t at)
{
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// The part after the sign, with "." as the decimal point, if it is a number.
std::optional<std::string> NumberPart(std::string_view text)
{
    // Trace of "12,5e3": whole = 2; the comma moves end to 4, making digits 3; the exponent moves
    // end to 6. The comma becomes a point, giving "12.5e3". Both ".5" and "5." are accepted, but a
    // lone "." has no digits and is refused.
    const std::size_t whole = SkipDigits(text, 0);
    std::size_t end = whole;
    std::size_t digits = whole;
    if (end < text.size() && (text[end] == '.' || text[end] == ',')) {
        end = SkipDigits(text, end + 1);
        digits += end - whole - 1;
    }
    if (digits == 0)
        return std::nullopt;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t exponentEnd = SkipDigits(text, exponent);
        // An exponent needs digits, so "1e" and "1e+" are refused.
        if (exponentEnd == exponent)
            return std::nullopt;
        end = exponentEnd;
    }
    // Any text after the number refuses the whole cell.
    if (end != text.size())
        return std::nullopt;
    std::string number(text);
    if (whole < number.size() && number[whole] == ',')
        number[whole] = '.';
    return number;
}

}  // namespace

std::optional<double> CellNumber(std::string_view cell)
{
    while (!cell.empty() && cell.front() == ' ')
        cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == ' ')
        cell.remove_suffix(1);
    const bool negative = !cell.empty() && cell.front() == '-';
    // NumberPart takes no sign, so a second sign as in "+-1" is refused there.
    if (!cell.empty() && (cell.front() == '-' || cell.front() == '+'))
        cell.remove_prefix(1);
    const std::optional<std::string> number = NumberPart(cell);
    if (!number)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number->data(), number->data() + number->size(), value);
    // Too large a number is infinite, too small a one nothing.
    if (error == std::errc::result_out_of_range) {
        const std::size_t e = number->find_first_of("eE");
        // For example, "1e-999" gives 0 and "1e999" gives infinity, made negative below if the
        // cell had a minus sign.
        const bool tiny = e != std::string::npos && e + 1 < number->size() && (*number)[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

std::string TextCollationKey(std::string_view text)
{
    // recoded stays empty for UTF-8 text, and then the text itself is folded.
    const std::string recoded = IsUtf8(text) ? std::string() : Windows1252ToUtf8(text);
    const std::string_view utf8 = recoded.empty() ? text : std::string_view(recoded);
    std::string folded;
    folded.reserve(utf8.size());
    for (std::string_view rest = utf8; !rest.empty();) {
        // Most cells are ASCII, whose folding is that of A to Z alone.
        if (const auto byte = static_cast<unsigned char>(rest.front()); byte < 0x80) {
            folded.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte));
            rest.remove_prefix(1);
            continue;
        }
        const std::optional<TDecoded> decoded = DecodeUtf8(rest);
        char32_t characters[3];
        // A character may fold to up to three, which is the size of the array.
        const std::size_t count = FullCaseFolding(decoded->codePoint, characters);
        for (std::size_t i = 0; i < count; ++i)
            AppendUtf8(folded, characters[i]);
        rest.remove_prefix(decoded->length);
    }
    // A cell may hold a NUL, where the C library's texts end.
    folded.erase(std::remove(folded.begin(), folded.end(), '\0'), folded.end());
    std::string key(folded.size() + 1, '\0');
    // The first try gives strxfrm room for the folded size plus the NUL. If strxfrm needs more, it
    // returns the size required, and the second call uses a buffer of exactly that size plus one.
    // For example, a 4-byte text gets a 5-byte buffer; a return of 20 leads to a 21-byte buffer.
    std::size_t size = std::strxfrm(key.data(), folded.c_str(), key.size());
    if (size >= key.size()) {
        key.resize(size + 1);
        size = std::strxfrm(key.data(), folded.c_str(), key.size());
    }
    // This drops the terminating NUL, so the key holds only the transformed bytes.
    key.resize(size);
    return key;
}

}  // namespace quorbel
