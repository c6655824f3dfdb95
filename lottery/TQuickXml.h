#pragma once

// A reader of the plain XML that spreadsheet parts are made of, many times faster than
// QXmlStreamReader on large sheets, with the part of QXmlStreamReader's interface that reading
// a sheet needs (attributes, element text; element names without their prefix, compared as
// bytes). It takes
// elements, attributes, text, the five named entities and character references, comments and
// processing instructions. It gives up, hasError() true, on anything else (a DOCTYPE, CDATA,
// another entity, bytes that are no UTF-8, a NUL, a malformed or unbalanced tag): the caller then
// reads the part again with QXmlStreamReader, which takes all of XML and says what is wrong.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <string_view>
#include <vector>

class TQuickXml
{
public:
    explicit TQuickXml(const QByteArray& aBytes);

    // The attributes of the current start element; value() by qualified name, as
    // QXmlStreamAttributes::value, empty when absent.
    class TAttributes
    {
    public:
        explicit TAttributes(const TQuickXml& aXml) : FXml(aXml) {}
        QString value(QStringView aName) const { return FXml.Attribute(aName); }

    private:
        const TQuickXml& FXml;
    };

    void readNext();
    bool atEnd() const { return FAtEnd; }
    bool hasError() const { return FError; }
    bool isStartElement() const { return FToken == tkStart; }
    bool isEndElement() const { return FToken == tkEnd; }
    // The element's name without its namespace prefix.
    bool NameIs(std::string_view aName) const { return FName == aName; }
    // The value of the current start tag's attribute aName as it stands in the part, its
    // references not replaced; empty when absent. For values compared or counted as they are (a
    // cell's type or position): a caller that finds a "&" in it asks attributes() instead.
    std::string_view AttributeRaw(std::string_view aName) const;
    QByteArray NameBytes() const { return QByteArray(FName.data(), qsizetype(FName.size())); }
    TAttributes attributes() const { return TAttributes(*this); }
    // The text of the current element and of the elements inside it, ending on its end.
    QString readElementText(QXmlStreamReader::ReadElementTextBehaviour);
    void skipCurrentElement();
    // The usual element, one piece of text and its end tag, read at once: aRaw is the text as it
    // stands (references not replaced) and the reader is left on the element's end. False, with
    // nothing read, for any other content.
    bool ElementTextRaw(std::string_view& aRaw);
    // The usual spreadsheet cell, the current element holding one child with text and nothing
    // else (<c><v>12</v></c>: no blanks between the tags, no attributes on the child), read at
    // once: aChild is the child's name without its prefix, aRaw its text as it stands, and the
    // reader is left on the element's end. False, with nothing read, for any other content.
    bool SingleTextChild(std::string_view& aChild, std::string_view& aRaw);
    // aRaw with its references replaced and line ends made LF; false on an unknown reference.
    static bool Decode(std::string_view aRaw, QString& aText);

private:
    enum TToken
    {
        tkNone,
        tkStart,
        tkEnd,
        tkText,
    };
    void Fail();
    // Whether aAt starts the end tag of the innermost open element; aAfter then follows its ">".
    bool EndTagAt(const char* aAt, const char*& aAfter) const;
    // Closes the innermost open element at its end tag, which ends before aAfter.
    void EndTake(const char* aAfter);
    QString Attribute(QStringView aName) const;

    const char* FAt;
    const char* FEnd;
    TToken FToken = tkNone;
    std::string_view FName; // of the current element, without its prefix
    struct TOpen
    {
        std::string_view Name;  // qualified, as the end tag must repeat it
        std::string_view Local; // without the prefix
    };
    std::vector<TOpen> FOpen;     // the open elements, innermost last
    std::string_view FAttributes; // the current start tag's attributes, raw
    std::string_view FText;       // the current text, raw
    bool FPendingEnd = false;     // the current start tag closes itself
    bool FAtEnd = false;
    bool FError = false;
};
