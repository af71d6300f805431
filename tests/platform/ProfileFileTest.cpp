/*
 * Checks the ini-style profile file: reading a key of a section, with a default, and writing one
 * key while every other byte of the file stays as it was. Text is stored in GBK, and names match
 * without regard to letter case. New lines use the line end the file already has, and CRLF in a
 * new file. Writes that the file cannot hold, or that fail, throw platform::Error and leave the
 * file untouched.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <array>

#include "platform/Error.h"
#include "platform/ProfileFile.h"
#include "platform/ScratchEnvironment.h"

using platform::ProfileFile;
using platform_test::ScratchEnvironment;

namespace {

// "门诊" in GBK.
const QByteArray kMenZhenGbk = QByteArray::fromHex("c3c5d5ef");

}  // namespace

TEST(ProfileFile, StoresTextInGbk) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/config.ini";
    ProfileFile file(path);
    file.write("DataBaseLogIn", "DataBase", "门诊");
    // A new file gets its section header and key with CRLF line ends, and the value is written as
    // GBK bytes, not UTF-8.
    EXPECT_EQ(ScratchEnvironment::readAll(path), "[DataBaseLogIn]\r\nDataBase=" + kMenZhenGbk + "\r\n");
    EXPECT_EQ(file.read("DataBaseLogIn", "DataBase"), "门诊");
}

TEST(ProfileFile, ReadsGbkWrittenByOthers) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/config.ini";
    ScratchEnvironment::writeAll(path,
                                 "[" + kMenZhenGbk + "]\r\n" + kMenZhenGbk + "=" + kMenZhenGbk + "\r\n");
    EXPECT_EQ(ProfileFile(path).read("门诊", "门诊"), "门诊");
}

TEST(ProfileFile, AHalfCharacterAtALineEndStaysOnItsLine) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/config.ini";
    // Each line ends with the first byte of a two-byte character.
    ScratchEnvironment::writeAll(path,
                                 "[A]\r\nX=1\xc3\r\n" + kMenZhenGbk + "=" + kMenZhenGbk + "\xc3\n\xc3\nY=2");
    // A lone lead byte must not swallow the CR or LF after it. If it did, the key 门诊 and Y=2 would
    // merge into the lines before them and not be found.
    const ProfileFile file(path);
    EXPECT_EQ(file.read("A", "门诊"), "门诊");
    EXPECT_EQ(file.read("A", "Y"), "2");
}

TEST(ProfileFile, MissingFileSectionOrKeyReadsEmptyOrTheDefault) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/config.ini";
    EXPECT_EQ(ProfileFile(path).read("DataBaseLogIn", "UserName"), "");
    EXPECT_EQ(ProfileFile(path).read("DataBaseLogIn", "UserName", "sa"), "sa");
    // Reading never creates the file.
    EXPECT_FALSE(QFile::exists(path));

    ScratchEnvironment::writeAll(path,
                                 "UserName=outside any section\n"
                                 "[DataBaseLogIn]\nDataBase=mz\nUserName=\n; PassWord=commented\n"
                                 "[Other]\nServerName=srv\n");
    const ProfileFile file(path);
    EXPECT_EQ(file.read("DataBaseLogIn", "UserName", "sa"), "");  // present but empty
    // A line starting with ';' is not a key, so the default comes back. The UserName line before
    // any header belongs to no section.
    EXPECT_EQ(file.read("DataBaseLogIn", "PassWord", "x"), "x");
    EXPECT_EQ(file.read("DataBaseLogIn", "ServerName"), "");  // belongs to another section
    EXPECT_EQ(file.read("Missing", "DataBase"), "");
}

TEST(ProfileFile, NamesIgnoreLetterCaseAndValuesAreTrimmed) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/config.ini";
    ScratchEnvironment::writeAll(path, "[ DataBaseLogIn ]\n  UserName =  admin  \n");
    ProfileFile file(path);
    EXPECT_EQ(file.read("databaselogin", "USERNAME"), "admin");

    file.write("DATABASELOGIN", "username", "sa");
    // The header keeps its own spaces and spelling. The key line is rewritten with the file's
    // spelling of the key, no spaces around '=', and the file's LF line end.
    EXPECT_EQ(ScratchEnvironment::readAll(path), "[ DataBaseLogIn ]\nUserName=sa\n");
}

TEST(ProfileFile, WriteKeepsEveryOtherLine) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/config.ini";
    const QByteArray original = "; " + kMenZhenGbk +
                                " settings\r\n"
                                "[DataBaseLogIn]\r\n"
                                "UserAlias = mz\r\n"
                                "PassWord=Soft\r\n"
                                "\r\n"
                                "[UseYz]\r\n"
                                "Yz=no\r\n"
                                "strange line\r\n"
                                "hsz=no";  // no line end on the last line
    ScratchEnvironment::writeAll(path, original);
    ProfileFile file(path);

    file.write("DataBaseLogIn", "PassWord", "YWJj");     // replaced in place
    file.write("DataBaseLogIn", "ServerName", "srv");    // added at the end of its section
    file.write("UseYz", "hsz", "yes");                   // last line, unterminated
    file.write("ExternalMenu", "UseExternalMenu", "1");  // new section at the end

    // Everything else comes back byte for byte: the comment, the spaced UserAlias line, the blank
    // line and the line without '='. The added ServerName goes before the blank line that ends its
    // section, and the last line gains a CRLF before the new section follows.
    EXPECT_EQ(ScratchEnvironment::readAll(path), "; " + kMenZhenGbk +
                                                     " settings\r\n"
                                                     "[DataBaseLogIn]\r\n"
                                                     "UserAlias = mz\r\n"
                                                     "PassWord=YWJj\r\n"
                                                     "ServerName=srv\r\n"
                                                     "\r\n"
                                                     "[UseYz]\r\n"
                                                     "Yz=no\r\n"
                                                     "strange line\r\n"
                                                     "hsz=yes\r\n"
                                                     "[ExternalMenu]\r\n"
                                                     "UseExternalMenu=1\r\n");
}

TEST(ProfileFile, NewLinesFollowTheFilesLineEnds) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/config.ini";
    ScratchEnvironment::writeAll(path, "[A]\nk=v\n");
    // The file uses LF, so the appended section and key use LF too.
    ProfileFile(path).write("B", "k", "w");
    EXPECT_EQ(ScratchEnvironment::readAll(path), "[A]\nk=v\n[B]\nk=w\n");
}

TEST(ProfileFile, OnlyTheFirstOfTwoSectionsOfTheSameNameCounts) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/config.ini";
    // [a] names the same section as [A] in another letter case. Only the first is read and
    // written, so j is not found and k=2 stays.
    ScratchEnvironment::writeAll(path, "[A]\nk=1\n[B]\nx=1\n[a]\nk=2\nj=3\n");
    ProfileFile file(path);
    EXPECT_EQ(file.read("A", "k"), "1");
    EXPECT_EQ(file.read("A", "j"), "");
    file.write("A", "k", "9");
    EXPECT_EQ(ScratchEnvironment::readAll(path), "[A]\nk=9\n[B]\nx=1\n[a]\nk=2\nj=3\n");
}

TEST(ProfileFile, WriteIntoAMissingFolderThrows) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/MZCFData/MZCFConfig.ini";
    try {
        ProfileFile(path).write("DataBaseLogIn", "UserName", "sa");
        FAIL() << "no error";
    } catch (const platform::Error& error) {
        // what() carries the same text as message(), and the missing MZCFData folder is not
        // created to make the write succeed.
        EXPECT_EQ(error.message(), "Unable to write to " + path);
        EXPECT_STREQ(error.what(), ("Unable to write to " + path).toStdString().c_str());
    }
    EXPECT_FALSE(QFile::exists(env.rootFolder() + "/MZCFData"));
}

TEST(ProfileFile, TextTheFileCannotHoldIsRefusedAndNothingChanges) {
    ScratchEnvironment env;
    const QString path = env.rootFolder() + "/config.ini";
    ScratchEnvironment::writeAll(path, "[A]\nk=v\n");
    ProfileFile file(path);
    // The cases hold a line break, a character outside GBK, '=' in a key, a line break in a
    // section, an empty section and a blank key. Each throws, and the file's bytes stay as before.
    const QList<std::array<QString, 3>> cases = {
        {"A", "k", "two\r\nlines"}, {"A", "k", "emoji 😀"}, {"A", "k=x", "v"},
        {"A\n[B]", "k", "v"},       {"", "k", "v"},        {"A", " ", "v"},
    };
    for (const auto& [section, key, value] : cases)
        EXPECT_THROW(file.write(section, key, value), platform::Error) << value.toStdString();
    EXPECT_EQ(ScratchEnvironment::readAll(path), "[A]\nk=v\n");
    // canStore tells whether text can be written: Chinese characters, spaces and Latin letters
    // can, the emoji cannot.
    EXPECT_TRUE(ProfileFile::canStore("门诊 abc"));
    EXPECT_FALSE(ProfileFile::canStore("😀"));
}
