/*
 * Checks how a system error number becomes an EInOutError, with its German text and its code, and
 * how a system error text loses its trailing blanks, control characters and full stops. Several
 * numbers share one text, and a number without a text of its own gets a general one that ends in
 * the number itself.
 */
#include "files/Errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(InOutErrors, LinuxErrorNumbersTakeTheLegacyMeanings)
{
    // For the last four cases the text is built from the number, so EIO gives "E/A-Fehler 5" and
    // ENETUNREACH gives "E/A-Fehler 101".
    const std::pair<int, const char*> cases[] = {
        {ENOENT, "Datei nicht gefunden"},
        {ENOTDIR, "Ungültiger Dateiname"},
        {ENAMETOOLONG, "Ungültiger Dateiname"},
        {EMFILE, "Zu viele geöffnete Dateien"},
        {ENFILE, "Zu viele geöffnete Dateien"},
        {EACCES, "Dateizugriff verweigert"},
        {EPERM, "Dateizugriff verweigert"},
        {EISDIR, "Dateizugriff verweigert"},
        {EROFS, "Dateizugriff verweigert"},
        {ENOSPC, "Zu wenig Speicherplatz"},
        {EDQUOT, "Zu wenig Speicherplatz"},
        {EIO, "E/A-Fehler 5"},
        {EINTR, "E/A-Fehler 4"},
        {ENETUNREACH, "E/A-Fehler 101"},
        {EFBIG, "E/A-Fehler 27"},
    };
    for (const auto& [errorNumber, message] : cases)
        EXPECT_STREQ(quorbel::EInOutError::FromErrno(errorNumber).what(), message) << errorNumber;
}

TEST(InOutErrors, CarryTheLegacyCodeOrTheErrorNumber)
{
    // ENOSPC and EROFS carry a fixed code that differs from their error number, while EIO, which
    // has no such code, carries its own number.
    EXPECT_EQ(quorbel::EInOutError::FromErrno(ENOSPC).Code(), 101);
    EXPECT_EQ(quorbel::EInOutError::FromErrno(EROFS).Code(), 5);
    EXPECT_EQ(quorbel::EInOutError::FromErrno(EIO).Code(), EIO);
}

TEST(InOutErrors, LegacyCodesHaveTheirOwnTexts)
{
    EXPECT_STREQ(quorbel::EInOutError(100).what(), "Versuch hinter dem Dateiende zu lesen");
    EXPECT_STREQ(quorbel::EInOutError(106).what(), "Ungültige numerische Eingabe");
}

TEST(SystemErrorText, DropsTrailingBlanksControlCharactersAndFullStops)
{
    // Trimming repeats until the end is clean, so "Stopped. . .\t" loses the tab, all three stops
    // and the spaces between them. A stop inside the text, as in "(1.5)", stays, multibyte UTF-8
    // at the end is kept, and " .\n" becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Permission denied", "Permission denied"},
        {"No such file.  \r\n", "No such file"},
        {"Stopped. . .\t", "Stopped"},
        {"Gest\xC3\xB6rt.", "Gest\xC3\xB6rt"},
        {"(1.5)", "(1.5)"},
        {" .\n", ""},
    };
    for (const auto& [text, trimmed] : cases)
        EXPECT_EQ(quorbel::WithoutTrailingStops(text), trimmed) << text;
    EXPECT_EQ(quorbel::SystemErrorText(ENOENT), "No such file or directory");
}

}  // namespace
