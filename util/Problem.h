#pragma once

// TProblem: how a rule or a store tells its caller that it refused or failed. The caller decides
// on Reason (an enum of the rule's own whose zero member means "nothing wrong") and on Where (the
// box, line or row at fault); a screen shows Text as it stands and never reads it to decide.
//
//     if (const auto problem = ContestBoxesProblem(boxes)) {
//         Refuse(problem.Text, numberBoxes[problem.Where]);
//         return;
//     }

#include <QString>

template <typename TReason>
struct TProblem
{
    TReason Reason{};
    QString Text;   // the user's message; empty when nothing is wrong
    int Where = -1; // the item at fault, counted from 0; -1 when the problem is about the whole

    // True when something is wrong.
    explicit operator bool() const { return Reason != TReason{}; }
};
