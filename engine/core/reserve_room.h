#pragma once
#include <algorithm>
#include <cstddef>

namespace engine {

// Makes room for at least `count` elements, at least doubling what the list had, so lists that
// grow with the world take their room when things join it (a few times in all), not when the
// world is merely busier than it ever was.
template <typename List>
void ReserveRoom(List& list, std::size_t count) {
    if (list.capacity() < count) list.reserve(std::max(count, 2 * list.capacity()));
}

}  // namespace engine
