#pragma once

// TControlBlinker: draws the eye to a control by making its background blink: silver for half a
// second, then its own colour for three, and again. It owns the timer whose ticks swap the colours;
// a screen keeps that timer under its own name (Timer()) so that its state can be read.
//
// A blinking with a number of ticks stops by itself at the last one (an even number ends on the
// control's own colour) and counts from the start again at the next Start; one without a number
// goes on as long as the blinker lives.

#include <QColor>
#include <QObject>

#include <functional>

class QTimer;
class QWidget;

class TControlBlinker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSilverTime = 500; // ms the control stays silver
    static constexpr int kOwnTime = 3000;   // ms it keeps its own colour between two flashes

    // aFirst: ms from Start to the first tick. aTicks: the ticks after which the blinking stops, 0
    // for no end. aOwnColour gives, at every tick, the background the control comes back to.
    // aControl and aOwnColour must outlive the blinker (aParent is usually the control's screen).
    TControlBlinker(QWidget* aControl, int aFirst, int aTicks, std::function<QColor()> aOwnColour, QObject* aParent);

    QTimer* Timer() const { return FTimer; }
    // Runs the timer, the first tick aFirst ms from now; the ticks already counted stay counted.
    void Start();
    // One tick (the timer runs them; a test may run one directly): the control turns silver when it
    // is not, else back to its own colour, and the timer waits as long as that colour stays.
    void Tick();
    // The ticks counted so far are forgotten; a running timer goes on.
    void CountReset() { FCount = 0; }

private:
    QWidget* FControl;
    QTimer* FTimer;
    int FFirst;
    int FTicks;
    int FCount = 0;
    std::function<QColor()> FOwnColour;
};
