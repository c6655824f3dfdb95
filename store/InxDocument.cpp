#include "store/InxDocument.h"

#include "util/TextUtils.h"

namespace {
inline char16_t FoldAscii(char16_t aChar)
{
    return (aChar >= u'A' && aChar <= u'Z') ? char16_t(aChar + (u'a' - u'A')) : aChar;
}
} // namespace

bool InxSameName(QStringView aLeft, QStringView aRight)
{
    return SameTextAscii(aLeft, aRight);
}

size_t InxNameHash(QStringView aName)
{
    // FNV-1a over the folded characters, with a final mix so that the low bits (the slot) vary.
    size_t h = 1469598103934665603ull;
    for (const QChar ch : aName) {
        h ^= FoldAscii(ch.unicode());
        h *= 1099511628211ull;
    }
    h ^= h >> 32;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 29;
    return h;
}

bool TInxDocument::HasSections() const
{
    for (const auto& section : FSections)
        if (!section->Removed)
            return true;
    return false;
}

namespace {
template <class T> const T& Deref(const std::unique_ptr<T>& aPointer)
{
    return *aPointer;
}
template <class T> const T& Same(const T& aValue)
{
    return aValue;
}
} // namespace

TInxSection* TInxDocument::FindSection(const QString& aName) const
{
    const int index = FSectionIndex.Find(FSections, Deref<TInxSection>, aName, InxNameHash(aName));
    return index < 0 ? nullptr : FSections[index].get();
}

TInxHeader* TInxDocument::FindHeader(const TInxSection& aSection, const QString& aName) const
{
    const int index = aSection.HeaderIndex.Find(aSection.Headers, Deref<TInxHeader>, aName, InxNameHash(aName));
    return index < 0 ? nullptr : aSection.Headers[index].get();
}

int TInxDocument::FindKey(const TInxContainer& aContainer, const QString& aName) const
{
    return aContainer.KeyIndex.Find(aContainer.Keys, Same<TInxKey>, aName, InxNameHash(aName));
}

int TInxDocument::FindMult(const TInxContainer& aContainer, const QString& aName) const
{
    return aContainer.MultIndex.Find(aContainer.Mults, Same<TInxBlock>, aName, InxNameHash(aName));
}

TInxSection& TInxDocument::EnsureSection(const QString& aName, bool& aCreated)
{
    aCreated = false;
    if (TInxSection* found = FindSection(aName))
        return *found;
    auto section = std::make_unique<TInxSection>();
    section->Name = aName;
    section->NameHash = InxNameHash(aName);
    FSections.push_back(std::move(section));
    FSectionIndex.Insert(FSections, Deref<TInxSection>, int(FSections.size() - 1));
    aCreated = true;
    return *FSections.back();
}

TInxHeader& TInxDocument::EnsureHeader(TInxSection& aSection, const QString& aName, bool& aCreated)
{
    aCreated = false;
    if (TInxHeader* found = FindHeader(aSection, aName))
        return *found;
    auto header = std::make_unique<TInxHeader>();
    header->Name = aName;
    header->NameHash = InxNameHash(aName);
    aSection.Headers.push_back(std::move(header));
    aSection.HeaderIndex.Insert(aSection.Headers, Deref<TInxHeader>, int(aSection.Headers.size() - 1));
    aCreated = true;
    return *aSection.Headers.back();
}

TInxKey& TInxDocument::AddKey(TInxContainer& aContainer, const QString& aName)
{
    if (aContainer.Keys.empty())
        aContainer.Keys.reserve(4); // records hold a handful of keys: grow once, not three times
    TInxKey& key = aContainer.Keys.emplace_back();
    key.Name = aName;
    key.NameHash = InxNameHash(aName);
    aContainer.KeyIndex.Insert(aContainer.Keys, Same<TInxKey>, int(aContainer.Keys.size() - 1));
    return key;
}

TInxBlock& TInxDocument::AddMult(TInxContainer& aContainer, const QString& aName)
{
    TInxBlock& mult = aContainer.Mults.emplace_back();
    mult.Name = aName;
    mult.NameHash = InxNameHash(aName);
    aContainer.MultIndex.Insert(aContainer.Mults, Same<TInxBlock>, int(aContainer.Mults.size() - 1));
    return mult;
}

void TInxDocument::RemoveHeader(TInxSection& aSection, TInxHeader& aHeader)
{
    Q_UNUSED(aSection); // a removed header stays in the index; lookups step over it
    aHeader.Removed = true;
}

void TInxDocument::RemoveSection(TInxSection& aSection)
{
    aSection.Removed = true;
}
