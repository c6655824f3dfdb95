#pragma once

// Long operations (loading and saving stores, enciphering, imports, check runs) call
// PumpEvents between items so that the window keeps repainting. It processes pending
// events at most every 30 ms and does nothing when there is no application object
// (command-line tool, benchmarks), so calling it per item is cheap.
void PumpEvents();

// The least time between two turns of PumpEvents, in ms (30 unless set). Tests set 0 so that
// a long operation surely lets the events in that a user could send meanwhile.
void SetPumpEventsInterval(int aMilliseconds);
