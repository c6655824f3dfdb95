#include "lottery/TQuickXml.h"

#include <QVarLengthArray>

#include <cstring>

namespace {

bool IsSpace(char aChar)
{
    return aChar == ' ' || aChar == '\t' || aChar == '\r' || aChar == '\n';
}

// The bytes that end an element's name in a tag: blanks, "/", ">" and "<" (never in a name).
struct TNameEnds
{
    bool Ends[256] = {};
    constexpr TNameEnds()
    {
        for (const char ch : {' ', '\t', '\r', '\n', '/', '>', '<'})
            Ends[static_cast<unsigned char>(ch)] = true;
    }
};
constexpr TNameEnds kNameEnds;

bool EndsName(char aChar)
{
    return kNameEnds.Ends[static_cast<unsigned char>(aChar)];
}

// The name that starts at aAt, up to the first byte that ends it (or aEnd); aColon, its first ":".
const char* NameEnd(const char* aAt, const char* aEnd, const char*& aColon)
{
    aColon = nullptr;
    for (; aAt < aEnd && !EndsName(*aAt); ++aAt)
        if (*aAt == ':' && !aColon)
            aColon = aAt;
    return aAt;
}

} // namespace

TQuickXml::TQuickXml(const QByteArray& aBytes) : FAt(aBytes.constData()), FEnd(aBytes.constData() + aBytes.size())
{
    if (aBytes.startsWith("\xEF\xBB\xBF"))
        FAt += 3;
    // A NUL is never XML; a UTF-16 part holds many: either is left to QXmlStreamReader.
    if (!QByteArrayView(aBytes).isValidUtf8() || std::memchr(FAt, '\0', std::size_t(FEnd - FAt)))
        Fail();
}

void TQuickXml::Fail()
{
    FError = true;
    FAtEnd = true;
    FToken = tkNone;
}

void TQuickXml::readNext()
{
    if (FAtEnd)
        return;
    if (FPendingEnd) {
        FPendingEnd = false; // FName is still the element's
        FOpen.pop_back();
        FToken = tkEnd;
        return;
    }
    for (;;) {
        if (FAt >= FEnd) {
            if (!FOpen.empty())
                return Fail();
            FAtEnd = true;
            FToken = tkNone;
            return;
        }
        if (*FAt != '<') {
            const auto* lt = static_cast<const char*>(std::memchr(FAt, '<', std::size_t(FEnd - FAt)));
            const char* stop = lt ? lt : FEnd;
            FText = std::string_view(FAt, std::size_t(stop - FAt));
            FAt = stop;
            if (FOpen.empty()) {
                for (const char ch : FText)
                    if (!IsSpace(ch))
                        return Fail();
                continue;
            }
            FToken = tkText;
            return;
        }
        const char second = FEnd - FAt > 1 ? FAt[1] : '\0';
        if (second == '/') {
            // An end tag repeats the innermost open element's name; blanks may follow it.
            const char* after = nullptr;
            if (!EndTagAt(FAt, after))
                return Fail();
            return EndTake(after);
        }
        if (second == '?' || second == '!') {
            const std::string_view rest(FAt, std::size_t(FEnd - FAt));
            if (second == '?') {
                const std::size_t close = rest.find("?>");
                if (close == std::string_view::npos)
                    return Fail();
                FAt += close + 2;
                continue;
            }
            if (!rest.starts_with("<!--"))
                return Fail(); // a DOCTYPE or CDATA
            const std::size_t close = rest.find("-->", 4);
            if (close == std::string_view::npos)
                return Fail();
            FAt += close + 3;
            continue;
        }
        // A start tag: its name, then attributes up to the ">" outside quotes.
        const char* colon = nullptr;
        const char* at = NameEnd(FAt + 1, FEnd, colon);
        const std::string_view name(FAt + 1, std::size_t(at - FAt - 1));
        if (name.empty())
            return Fail();
        const char* attributes = at;
        char quote = 0;
        for (; at < FEnd; ++at) {
            const char ch = *at;
            if (quote) {
                if (ch == quote)
                    quote = 0;
            } else if (ch == '"' || ch == '\'') {
                quote = ch;
            } else if (ch == '>' || ch == '<') {
                break;
            }
        }
        if (at >= FEnd || *at != '>')
            return Fail();
        const bool empty = at[-1] == '/';
        FAttributes = std::string_view(attributes, std::size_t(at - attributes) - (empty ? 1 : 0));
        FName = colon ? std::string_view(colon + 1, std::size_t(name.data() + name.size() - colon - 1)) : name;
        FOpen.push_back({name, FName});
        FPendingEnd = empty;
        FAt = at + 1;
        FToken = tkStart;
        return;
    }
}

std::string_view TQuickXml::AttributeRaw(std::string_view aName) const
{
    // The tag is known to be closed, its quotes paired: name="value" pairs, blanks around "=".
    const char* at = FAttributes.data();
    const char* const end = at + FAttributes.size();
    for (;;) {
        while (at < end && IsSpace(*at))
            ++at;
        const char* const name = at;
        while (at < end && *at != '=')
            ++at;
        if (at >= end)
            return {};
        const char* nameEnd = at;
        while (nameEnd > name && IsSpace(nameEnd[-1]))
            --nameEnd;
        ++at;
        while (at < end && IsSpace(*at))
            ++at;
        if (at >= end || (*at != '"' && *at != '\''))
            return {};
        const char quote = *at++;
        const char* const value = at;
        while (at < end && *at != quote)
            ++at;
        if (at >= end)
            return {};
        if (std::string_view(name, std::size_t(nameEnd - name)) == aName)
            return std::string_view(value, std::size_t(at - value));
        ++at;
    }
}

QString TQuickXml::Attribute(QStringView aName) const
{
    // Attribute names asked for are ASCII; no other matches.
    QVarLengthArray<char, 32> name;
    for (const QChar ch : aName) {
        if (ch.unicode() > 0x7F)
            return QString();
        name.append(char(ch.unicode()));
    }
    QString text;
    // An attribute with an unknown reference reads empty here; the sheet reader looks at
    // positions and types only, which hold none.
    return Decode(AttributeRaw(std::string_view(name.constData(), std::size_t(name.size()))), text) ? text : QString();
}

bool TQuickXml::Decode(std::string_view aRaw, QString& aText)
{
    if (aRaw.find('&') == std::string_view::npos && aRaw.find('\r') == std::string_view::npos) {
        aText = QString::fromUtf8(aRaw.data(), qsizetype(aRaw.size()));
        return true;
    }
    QByteArray bytes;
    bytes.reserve(qsizetype(aRaw.size()));
    for (std::size_t i = 0; i < aRaw.size(); ++i) {
        const char ch = aRaw[i];
        if (ch == '\r') { // line ends read as LF, as XML says
            bytes += '\n';
            if (i + 1 < aRaw.size() && aRaw[i + 1] == '\n')
                ++i;
            continue;
        }
        if (ch != '&') {
            bytes += ch;
            continue;
        }
        const std::size_t semicolon = aRaw.find(';', i);
        if (semicolon == std::string_view::npos)
            return false;
        const std::string_view entity = aRaw.substr(i + 1, semicolon - i - 1);
        i = semicolon;
        if (entity == "lt")
            bytes += '<';
        else if (entity == "gt")
            bytes += '>';
        else if (entity == "amp")
            bytes += '&';
        else if (entity == "quot")
            bytes += '"';
        else if (entity == "apos")
            bytes += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            const bool hex = entity[1] == 'x';
            const QByteArray digits(entity.data() + (hex ? 2 : 1), qsizetype(entity.size()) - (hex ? 2 : 1));
            bool ok = false;
            const uint code = digits.toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            bytes += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1).toUtf8();
        } else {
            return false;
        }
    }
    aText = QString::fromUtf8(bytes);
    return true;
}

bool TQuickXml::EndTagAt(const char* aAt, const char*& aAfter) const
{
    if (FOpen.empty())
        return false;
    const std::string_view name = FOpen.back().Name;
    if (std::size_t(FEnd - aAt) < name.size() + 3 || aAt[0] != '<' || aAt[1] != '/')
        return false;
    const char* at = aAt + 2;
    for (const char ch : name)
        if (*at++ != ch)
            return false;
    // Mostly ">" at once; blanks may come before it.
    while (at < FEnd && IsSpace(*at))
        ++at;
    if (at >= FEnd || *at != '>')
        return false;
    aAfter = at + 1;
    return true;
}

void TQuickXml::EndTake(const char* aAfter)
{
    FName = FOpen.back().Local;
    FOpen.pop_back();
    FAt = aAfter;
    FToken = tkEnd;
}

bool TQuickXml::ElementTextRaw(std::string_view& aRaw)
{
    if (FToken != tkStart || FPendingEnd || FAtEnd)
        return false;
    const char* lt = FAt;
    while (lt < FEnd && *lt != '<')
        ++lt;
    const char* after = nullptr;
    if (lt == FEnd || !EndTagAt(lt, after))
        return false;
    aRaw = std::string_view(FAt, std::size_t(lt - FAt));
    EndTake(after);
    return true;
}

bool TQuickXml::SingleTextChild(std::string_view& aChild, std::string_view& aRaw)
{
    if (FToken != tkStart || FPendingEnd || FAtEnd || FEnd - FAt < 2 || FAt[0] != '<')
        return false;
    const char* at = FAt + 1;
    if (*at == '!' || *at == '?' || *at == '/')
        return false;
    const char* const name = at;
    const char* colon = nullptr;
    at = NameEnd(at, FEnd, colon);
    if (at >= FEnd || *at != '>' || at == name)
        return false;
    const std::string_view child(name, std::size_t(at - name));
    const char* const text = ++at;
    while (at < FEnd && *at != '<')
        ++at;
    const std::string_view raw(text, std::size_t(at - text));
    // The child's end tag, exactly.
    if (std::size_t(FEnd - at) < child.size() + 3 || at[1] != '/')
        return false;
    at += 2;
    for (const char ch : child)
        if (*at++ != ch)
            return false;
    if (*at++ != '>')
        return false;
    const char* after = nullptr;
    if (!EndTagAt(at, after))
        return false;
    aChild = colon ? std::string_view(colon + 1, std::size_t(name + child.size() - colon - 1)) : child;
    aRaw = raw;
    EndTake(after);
    return true;
}

QString TQuickXml::readElementText(QXmlStreamReader::ReadElementTextBehaviour)
{
    QString text;
    std::string_view raw;
    if (ElementTextRaw(raw)) {
        if (!Decode(raw, text))
            Fail();
        return text;
    }
    int depth = 0;
    while (!FAtEnd) {
        readNext();
        if (FToken == tkText) {
            // Most elements hold one piece of text: it becomes the result without a copy.
            QString piece;
            if (!Decode(FText, text.isEmpty() ? text : piece)) {
                Fail();
                break;
            }
            text += piece;
        } else if (FToken == tkStart) {
            ++depth;
        } else if (FToken == tkEnd) {
            if (depth-- == 0)
                break;
        }
    }
    return text;
}

void TQuickXml::skipCurrentElement()
{
    if (FToken != tkStart || FAtEnd) {
        readNext();
        return;
    }
    if (FPendingEnd) {
        readNext();
        return;
    }
    // Text inside an element needs no look (the part is known to be UTF-8 without a NUL, and
    // references count only when read): the skip goes from tag to tag, and checks every end tag
    // as readNext does.
    const std::size_t outer = FOpen.size();
    while (!FAtEnd) {
        // Tags mostly follow one another; the text between them is short.
        const char* lt = FAt;
        while (lt < FEnd && *lt != '<')
            ++lt;
        if (lt == FEnd)
            return Fail(); // the element is never closed
        FAt = lt;
        const char* after = nullptr;
        if (EndTagAt(lt, after)) {
            EndTake(after);
            if (FOpen.size() < outer)
                return;
            continue;
        }
        readNext(); // a start tag, a comment, or an end tag that does not match
        if (FToken == tkEnd && FOpen.size() < outer)
            return;
    }
}
