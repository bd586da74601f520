/*
 * Pins down how IniFile reads and changes INI files, down to the exact bytes on disk. A test
 * usually puts raw bytes into a temporary folder, works on them through IniFile and then compares
 * either the values read or the whole file. There is no save step: a write has reached the disk
 * when the call returns, and later reads through the same object see it. Lookups ignore letter
 * case, while spelling, comments and order in the file are kept.
 */
#include "platform/ini/ini_file.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using velta::ini::IniError;
using velta::ini::IniFile;

namespace {

// Each test gets a fixture of its own and so an empty folder, which QTemporaryDir deletes at the
// end.
class IniFileTest : public ::testing::Test
{
protected:
    QString path(const QString& name = QStringLiteral("KOVA.INI")) const
    {
        return m_dir.filePath(name);
    }

    // Replaces the whole file. The QFile closes on return, so the bytes are on disk before an
    // IniFile looks at them. A failed ASSERT leaves only this helper, not the test that called it.
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("KOVA.INI"))
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A missing file gives the same empty array as an empty one, so tests for absence ask
    // QFile::exists instead.
    QByteArray bytes(const QString& name = QStringLiteral("KOVA.INI")) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    QTemporaryDir m_dir;
};

// The cases fix the choices a parser could make differently. The first of two equal keys or
// sections wins, so DLL in a second [kova] is not found. Quotes go only as a matching pair. A line
// without an equals sign is a key with an empty value, not a missing one. Keys ahead of the first
// section do not count.
TEST_F(IniFileTest, ReadsAsTheProfileFunctions)
{
    struct Case
    {
        // Bytes as they lie on disk, with accents in WIN1252 such as \xe3; the other three members
        // are UTF-8 and are converted before use.
        const char* file;
        const char* section;
        const char* key;
        const char* expected; // default is "<def>"
    } cases[] = {
        {"[KOVA]\r\nAno=2023\r\n", "KOVA", "Ano", "2023"},
        {"[KOVA]\r\nAno=2023\r\n", "kova", "ANO", "2023"},
        {"[Kova]\r\nano=2023\r\n", "KOVA", "Ano", "2023"},
        {"[KOVA]\r\nAno=2023\r\n", "KOVA", "Servidor", "<def>"},
        {"[KOVA]\r\nAno=2023\r\n", "OUTRA", "Ano", "<def>"},
        {"[KOVA]\r\n  Ano \t=  \t2023  \r\n", "KOVA", "Ano", "2023"},
        {"  [ KOVA ]  \r\nAno=2023\r\n", "KOVA", "Ano", "2023"},
        {"[KOVA]\r\nAno=\r\n", "KOVA", "Ano", ""},
        {"[KOVA]\r\nCaminho=\"C:\\Meus Dados\\\"\r\n", "KOVA", "Caminho", "C:\\Meus Dados\\"},
        {"[KOVA]\r\nNome='x'\r\n", "KOVA", "Nome", "x"},
        {"[KOVA]\r\nNome=\"x'\r\n", "KOVA", "Nome", "\"x'"},
        {"[KOVA]\r\nAno=2023\r\nAno=2024\r\n", "KOVA", "Ano", "2023"},
        {"[KOVA]\r\nAno=2023\r\n[kova]\r\nDLL=x\r\n", "KOVA", "DLL", "<def>"},
        {"[KOVA]\r\n;Ano=1999\r\nAno=2023\r\n", "KOVA", "Ano", "2023"},
        {"[KOVA]\r\n  ; Ano=1999\r\n", "KOVA", "Ano", "<def>"},
        {"Ano=1999\r\n[KOVA]\r\n", "KOVA", "Ano", "<def>"},
        {"[KOVA]\nAno=2023\nDLL=fb\n", "KOVA", "DLL", "fb"},
        {"[KOVA]\rAno=2023\rDLL=fb", "KOVA", "DLL", "fb"},
        {"[KOVA]\r\nA=b=c\r\n", "KOVA", "A", "b=c"},
        {"[KOVA]\r\nSemIgual\r\n", "KOVA", "SemIgual", ""},
        {"[KOVA]\r\nNome=Jo\xe3o da Concei\xe7\xe3o\r\n", "KOVA", "Nome", "João da Conceição"},
        {"[A\xc7\xc3O]\r\nK=v\r\n", "ação", "K", "v"},
        {"", "KOVA", "Ano", "<def>"},
    };
    for (const auto& c : cases) {
        put(QByteArray(c.file));
        const IniFile ini(path());
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                 QStringLiteral("<def>")),
                  QString::fromUtf8(c.expected))
            << c.file << " / " << c.section << " / " << c.key;
    }
}

TEST_F(IniFileTest, NumbersAndFlags)
{
    struct Case
    {
        const char* value;
        // Only a text that is a number as a whole counts: 12abc is not read as 12, and
        // 99999999999, too big for an int, gives the default instead of a clamped value.
        int asInteger; // default 7
        // Follows the integer: 0 is false, any other number is true, and what is not a number
        // gives the default.
        bool asBool;   // default true
    } cases[] = {
        {"12", 12, true},         {"-3", -3, true},
        {"0", 0, false},          {"1", 1, true},
        {"$1F", 31, true},        {"0x10", 16, true},
        {"12abc", 7, true},       {"", 7, true},
        {"S", 7, true},           {"True", 7, true},
        {"99999999999", 7, true}, {"2147483647", 2147483647, true},
    };
    for (const auto& c : cases) {
        put(QByteArray("[S]\r\nK=") + c.value + "\r\n");
        const IniFile ini(path());
        EXPECT_EQ(ini.readInteger(u"s", u"k", 7), c.asInteger) << c.value;
        EXPECT_EQ(ini.readBool(u"s", u"k", true), c.asBool) << c.value;
    }
    // With true as the default, the table cannot tell a recognised S from an ignored one. Here the
    // default is false, and false comes back.
    put("[S]\r\nK=S\r\n");
    EXPECT_FALSE(IniFile(path()).readBool(u"S", u"K", false));
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndFirstWriteCreatesIt)
{
    IniFile ini(path());
    EXPECT_EQ(ini.readString(u"KOVA", u"Ano", QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_TRUE(ini.readSections().isEmpty());
    EXPECT_FALSE(ini.sectionExists(u"KOVA"));
    // Removing what is not there does nothing and, above all, does not create the file.
    ini.deleteKey(u"KOVA", u"Ano");
    ini.eraseSection(u"KOVA");
    EXPECT_FALSE(QFile::exists(path()));

    // The section and its key are made together, without a blank line ahead of the first section.
    ini.writeString(u"LUMOX", u"PASTA", u"C:\\SAGRES\\");
    EXPECT_EQ(bytes(), QByteArray("[LUMOX]\r\nPASTA=C:\\SAGRES\\\r\n"));
    EXPECT_EQ(ini.readString(u"lumox", u"pasta"), QStringLiteral("C:\\SAGRES\\"));
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLineAndTheOrder)
{
    const QByteArray original = "; configuração da suíte\r\n"
                                "[KOVA]\r\n"
                                "Ano=2022\r\n"
                                ";comentário do servidor\r\n"
                                "Servidor = srv01\r\n"
                                "\r\n"
                                "[analytics]\r\n"
                                "id=1\r\n";
    // The literals are UTF-8 in this source, while the file has to hold one byte per letter.
    // Latin-1 serves because these accented letters have the same bytes in WIN1252.
    put(QString::fromUtf8(original).toLatin1());
    IniFile ini(path());
    // The key is found despite its case and keeps its spelling in the file: the line becomes
    // Ano=2023, not ANO=2023.
    ini.writeString(u"kova", u"ANO", u"2023");
    // A new key goes after the last filled line of its section, ahead of the blank line that parts
    // it from the next.
    ini.writeString(u"KOVA", u"DLL", u"fbclient.dll");
    // An unknown section is added at the end after a blank line; the key written next still lands
    // in [analytics] above it.
    ini.writeInteger(u"VELTA", u"PNLERRO", 120);
    ini.writeBool(u"analytics", u"ativo", true);

    const QByteArray expected = "; configuração da suíte\r\n"
                                "[KOVA]\r\n"
                                "Ano=2023\r\n"
                                ";comentário do servidor\r\n"
                                "Servidor = srv01\r\n"
                                "DLL=fbclient.dll\r\n"
                                "\r\n"
                                "[analytics]\r\n"
                                "id=1\r\n"
                                "ativo=1\r\n"
                                "\r\n"
                                "[VELTA]\r\n"
                                "PNLERRO=120\r\n";
    EXPECT_EQ(bytes(), QString::fromUtf8(expected).toLatin1());
}

TEST_F(IniFileTest, WritesWin1252WithCrlfEvenWhenTheFileHadLf)
{
    put("[A]\nx=1\n[B]\ny=2");
    IniFile ini(path());
    // One write rewrites all line ends, and the last line, which had none, gets one before the new
    // key follows.
    ini.writeString(u"B", u"Nome", u"Município de São João – “Centro” €");
    // The literal is split before Centro because C and e are hex digits and would be taken into
    // the \x93 escape.
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"
                                  "Nome=Munic\xedpio de S\xe3o Jo\xe3o \x96 \x93"
                                  "Centro\x94 \x80\r\n"));
    EXPECT_EQ(ini.readString(u"b", u"nome"), QStringLiteral("Município de São João – “Centro” €"));
}

TEST_F(IniFileTest, AUtf8FileWithBomStaysUtf8)
{
    put("\xEF\xBB\xBF[KOVA]\r\nNome=Jo\xC3\xA3o\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(u"KOVA", u"Nome"), QStringLiteral("João"));
    // The byte order mark settles the encoding: it stays, and new text is written as UTF-8, two
    // bytes for ã and í.
    ini.writeString(u"KOVA", u"Cidade", u"São Luís");
    EXPECT_EQ(bytes(), QByteArray("\xEF\xBB\xBF[KOVA]\r\nNome=Jo\xC3\xA3o\r\n"
                                  "Cidade=S\xC3\xA3o Lu\xC3\xADs\r\n"));
}

TEST_F(IniFileTest, RefusedWritesLeaveTheFileAsItWas)
{
    const QByteArray original = "[KOVA]\r\nAno=2023\r\n";
    put(original);
    IniFile ini(path());
    // The last four would not read back as written: A=B would be split at its first equals sign,
    // the bracket would end the section name early, an empty key has no name, and ;Ano would be a
    // comment.
    const struct
    {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    } refused[] = {
        {u"KOVA", u"Ano", u"2023\r\nDLL=x"}, // would add a line
        {u"KOVA", u"Ano", u"日本"},          // outside WIN1252
        {u"KOVA", u"A=B", u"1"},
        {u"KO]VA", u"Ano", u"1"},
        {u"KOVA", u"", u"1"},
        {u"KOVA", u";Ano", u"1"},
    };
    for (const auto& r : refused) {
        EXPECT_THROW(ini.writeString(r.section, r.key, r.value), IniError)
            << QString::fromUtf16(r.value).toStdString();
        // Compared after each refusal, so a partial write cannot be hidden by a later one.
        EXPECT_EQ(bytes(), original);
    }
    try {
        ini.writeString(u"KOVA", u"Nome", u"日本");
    } catch (const IniError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("WIN1252"))) << e.what();
    }
}

// A full disk: the flush that QSaveFile leaves to its commit fails and the
// write must fail with it instead of putting a truncated file in place.
TEST_F(IniFileTest, AWriteWithoutRoomFailsAndLeavesTheFileAsItWas)
{
    const QString arquivo = path();
    // The first callback lays down the file that has to survive; the second makes the write that
    // has to fail.
    velta::test::expectFailedWriteKeepsEarlierFile(
        arquivo, [&] { put("[KOVA]\r\nAno=2023\r\n"); },
        [&] {
            IniFile ini(arquivo);
            ini.writeString(u"LUMOX", u"XML_CAMINHO", QString(3000, u'c'));
        });
}

TEST_F(IniFileTest, WriteIntoAMissingFolderFails)
{
    IniFile ini(m_dir.filePath(QStringLiteral("nao/existe/VELTAPARAM.ini")));
    // The missing folders are not created on the way, not even the outer one.
    EXPECT_THROW(ini.writeString(u"LUMOX", u"UG", u"1"), IniError);
    EXPECT_FALSE(QDir(m_dir.filePath(QStringLiteral("nao"))).exists());
}

TEST_F(IniFileTest, SectionsKeysAndErasing)
{
    put("[KOVA]\r\n"
        "Ano=2023\r\n"
        ";DLL=comentado\r\n"
        "Servidor=srv\r\n"
        "ano=2024\r\n"
        "\r\n"
        "[VELTA]\r\n"
        "BLOCO_NOTAS=notepad.exe\r\n"
        "[Velta]\r\n"
        "X=1\r\n");
    IniFile ini(path());
    // Sections that differ only in case are listed once, under the first spelling; the same goes
    // for the keys below, where the commented DLL does not appear.
    EXPECT_EQ(ini.readSections(), (QStringList{QStringLiteral("KOVA"), QStringLiteral("VELTA")}));
    EXPECT_EQ(ini.readSection(u"kova"),
              (QStringList{QStringLiteral("Ano"), QStringLiteral("Servidor")}));
    const auto values = ini.readSectionValues(u"KOVA");
    // Guards the index below; the repeated ano is left out, so two pairs remain.
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].second, QStringLiteral("2023"));
    EXPECT_TRUE(ini.valueExists(u"KOVA", u"SERVIDOR"));
    EXPECT_FALSE(ini.valueExists(u"KOVA", u"DLL"));

    // Removing the first Ano uncovers the second, as Windows does.
    ini.deleteKey(u"KOVA", u"ANO");
    EXPECT_EQ(ini.readString(u"KOVA", u"Ano"), QStringLiteral("2024"));

    // Both [VELTA] and [Velta] go, while the blank line before them stays, as it belongs to
    // [KOVA].
    ini.eraseSection(u"velta");
    EXPECT_FALSE(ini.sectionExists(u"VELTA"));
    EXPECT_EQ(bytes(), QByteArray("[KOVA]\r\n"
                                  ";DLL=comentado\r\n"
                                  "Servidor=srv\r\n"
                                  "ano=2024\r\n"
                                  "\r\n"));
}

TEST_F(IniFileTest, FileNamesIgnoreLetterCase)
{
    // The file on disk is kova.ini and the one asked for is KOVA.INI: the existing file must be
    // found, read and written, with no second one beside it. The check for that relies on a file
    // system that tells letter case apart.
    put("[KOVA]\r\nAno=2023\r\n", QStringLiteral("kova.ini"));
    IniFile ini(path(QStringLiteral("KOVA.INI")));
    EXPECT_EQ(ini.readString(u"KOVA", u"Ano"), QStringLiteral("2023"));
    ini.writeString(u"KOVA", u"Ano", u"2024");
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("KOVA.INI"))));
    EXPECT_EQ(bytes(QStringLiteral("kova.ini")), QByteArray("[KOVA]\r\nAno=2024\r\n"));
}

} // namespace
