#include "store/InxTypes.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {
// Flags that exclude one another: setting either clears the other.
constexpr std::pair<TStatus, TStatus> kOpposites[] = {
    {stOK, stInvalid},
    {stUpdateOK, stUpdateFail},
    {stCommentOK, stCommentFail},
    {stHasSections, stNoSections},
    {stHasHeaders, stNoHeaders},
    {stHasComment, stNoComment},
    {stHasMults, stNoMults},
    {stHasKeys, stNoKeys},
    {stMultUpdateOK, stMultUpdateFail},
    {stMultCreationOK, stMultCreationFail},
    {stKeyUpdateOK, stKeyUpdateFail},
    {stKeyCreationOK, stKeyCreationFail},
    {stHeaderUpdateOK, stHeaderUpdateFail},
    {stHeaderCreationOK, stHeaderCreationFail},
    {stSectionUpdateOK, stSectionUpdateFail},
    {stSectionCreationOK, stSectionCreationFail},
    {stFileSaved, stFileSaveFail},
    {stFileLoaded, stFileLoadFail},
};

// Flags that clear others without being cleared by them.
struct TClears
{
    TStatus Flag;
    std::initializer_list<TStatus> Cleared;
};
constexpr TClears kClears[] = {
    {stCreationOK, {stCreationFail, stCreating}},
    {stMultRemoved, {stMultUpdateFail, stMultUpdateOK, stMultCreationFail, stMultCreationOK}},
    {stKeyRemoved, {stKeyUpdateFail, stKeyUpdateOK, stKeyCreationFail, stKeyCreationOK}},
    {stHeaderRemoved, {stHeaderUpdateFail, stHeaderUpdateOK, stHeaderCreationFail, stHeaderCreationOK}},
    {stSectionRemoved, {stSectionUpdateFail, stSectionUpdateOK, stSectionCreationFail, stSectionCreationOK}},
    {stFileLoaded, {stFileChanged, stFileSaveFail}},
    {stFileChanged, {stFileSaved, stFileSaveFail}},
    {stFileReadOnly, {stCanSave}},
};

// Setting stCleaned sets these too (and so clears their opposites).
constexpr TStatus kCleaned[] = {stNoComment, stNoSections, stNoMults, stNoHeaders, stNoKeys};

constexpr std::uint64_t Bit(TStatus aStatus)
{
    return std::uint64_t(1) << aStatus;
}

// By flag: the flags that setting it clears.
constexpr auto kClearedBy = [] {
    std::array<std::uint64_t, stCanSave + 1> cleared{};
    for (const auto& [first, second] : kOpposites) {
        cleared[first] |= Bit(second);
        cleared[second] |= Bit(first);
    }
    for (const TClears& rule : kClears)
        for (const TStatus flag : rule.Cleared)
            cleared[rule.Flag] |= Bit(flag);
    for (const TStatus flag : kCleaned)
        cleared[stCleaned] |= cleared[flag] & ~Bit(flag);
    return cleared;
}();
} // namespace

void TStatusSet::IncStatus(TStatus aStatus)
{
    if (aStatus == stCleaned)
        for (const TStatus implied : kCleaned)
            FBits |= Bit(implied);
    FBits &= ~kClearedBy[aStatus];
    FBits |= Bit(aStatus);
}
