#pragma once

#include <cstddef>
#include <utility>

#include "net/event_batch.h"

// The events of one batch that are still to be handled, oldest first. The
// poll keeps it between passes: a pass that runs out of time in the middle
// of a batch leaves the rest here, to be handled before anything newer.
class BatchCursor {
  public:
    bool done() const { return next_ == batch_.size(); }

    void start(EventBatch batch) {
        batch_ = std::move(batch);
        next_ = 0;
    }

    // The next event, counted as handled from now on, so that one that
    // fails is not tried again. Valid until the next start. Not when done.
    EventView take() { return batch_[next_++]; }

  private:
    EventBatch batch_;
    std::size_t next_ = 0;
};
