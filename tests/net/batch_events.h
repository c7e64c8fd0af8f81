#pragma once

#include <string>
#include <vector>

#include "net/event.h"
#include "net/event_batch.h"

// A batch as events that own their texts, to compare with what the
// reference framer and the tests' tables give.
inline std::vector<Event> to_events(const EventBatch& batch) {
    std::vector<Event> events;
    for (const EventView event : batch) {
        events.push_back({event.kind, std::string(event.text)});
    }
    return events;
}

inline std::vector<Event> to_events(std::vector<Event> events) {
    return events;
}
