#pragma once

#include <cstddef>

// True when row i of a table is the row of the kind whose value is i, so that a kind can index
// its row directly; checked at compile time next to each table.
template<typename Row, std::size_t count>
constexpr bool RowsInKindOrder(Row const (&rows)[count])
{
    for (std::size_t index = 0; index < count; ++index) {
        if (static_cast<std::size_t>(rows[index].kind) != index)
            return false;
    }
    return true;
}
