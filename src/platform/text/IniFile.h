#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace text {

// A Windows INI file, read and written the way the Windows INI service (GetPrivateProfileString,
// WritePrivateProfileString) does. QSettings is not used: it takes backslashes as escapes.
//
// - Section and key names are compared without case and without blanks around them; the first
//   section of a name and the first key of a name in it are the ones read and rewritten.
// - Sections stay in the order of their first write, keys in the order of their first write in
//   their section; writing a key again replaces its value in place (names keep the case of their
//   first write). A new key goes to the end of its section, a new section to the end of the file.
// - Values are kept as written: backslashes, accents, ';' and "R$ 1.234,56" are plain text. On
//   reading, blanks around a value are dropped and one pair of enclosing quotes ("x" or 'x') is
//   removed, as Windows does; a line without '=' is kept in the file but holds no value.
// - The file is read once, when the object is made; a missing or unreadable file reads as empty.
//   UTF-8 files (and UTF-16 ones with a byte-order mark) are read as such, any other as
//   Windows-1252. The file is written in Windows-1252 with CR LF line ends; a character the code
//   page lacks is written as '?', as the Windows service does with such texts.
// - Writing: in WriteThrough mode (the default, Windows' own) every write* puts the whole file on
//   disk at once; in Buffered mode writes stay in memory until save(). Either way a write that
//   cannot reach the disk (a missing folder, no permission) raises IniFileError with the text
//   "Unable to write to " + fileName(); the object keeps the written value in memory.
//
// In either mode an existing file is read first and its keys kept. (The NF-e request files are not
// written through this class: a value of one blank, "RNTC= ", must reach the file.)
class IniFile
{
public:
    enum class Mode
    {
        WriteThrough,
        Buffered
    };

    explicit IniFile(QString fileName, Mode mode = Mode::WriteThrough);

    const QString& fileName() const { return m_fileName; }
    Mode mode() const { return m_mode; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The value as an integer (decimal, or hexadecimal after "0x"); the default when it is missing
    // or does not read as one.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // "0" is false, any other integer true; the default otherwise.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const; // the keys with a value, in file order
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

    // Puts the whole file on disk (creating or replacing it); raises IniFileError on failure.
    void save();
    // The bytes save() writes.
    QByteArray toBytes() const;

private:
    struct Entry
    {
        QString key;   // the whole line when it has no '='
        QString value; // as written
        bool hasValue = true;
    };
    struct Section
    {
        QString name; // empty for lines before the first section
        std::vector<Entry> entries;
    };

    void load();
    void changed();
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static const Entry* findEntry(const Section& s, const QString& key, bool anyLine = false);

    QString m_fileName;
    Mode m_mode;
    std::vector<Section> m_sections;
};

} // namespace text
