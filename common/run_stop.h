// The stop of a long run: the question its computing code asks between
// records, beside the progress it reports (ProgressLabel, common/text_file.h).
// A window whose progress line offers a stop answers it (Progress_Line,
// common/ui/progress_line.h); tests script it.  A run asked to stop ends as
// a failed one does, its data put back, but with no message, as a run the
// user cancelled.
#pragma once

class ProgressLabel;

class Run_Stop {
public:
    virtual ~Run_Stop() = default;
    // Whether the user asked the run to stop.
    virtual bool Stop_Asked() const = 0;
};

// The stop that the progress of a run also answers, or null when it answers
// none (no progress, or a progress that offers no stop).  Runs take it once
// and ask it per record.
const Run_Stop* Run_Stop_Of(const ProgressLabel* progress);
// Whether that stop was asked (false without one).
inline bool Stop_Asked(const Run_Stop* stop) { return stop && stop->Stop_Asked(); }
