#pragma once

// A table the recompute derives from the design's inputs (grids, rib curves,
// arc lengths, oversizes). It lives on the heap, outside the record, and is
// indexed as the plain array it replaces: table[a][b][c].
//
// Copies share the table until one of them writes to it (copy on write), so
// a copy of the record - an editor's backup, a file being read, a design
// kept to compare with - costs only the record's inputs, and a backup
// written back on Cancel brings back exactly the tables it was taken with.
// A table nobody has written reads as zeros and takes no memory.
//
// Writing means any access through a non-const record: take references into
// a table only for as long as no copy of the record is made.
//
// A table given up leaves its storage for the next table of its kind (as
// many kept as a record holds tables of the kind: the flat and the inflated
// grid are two of one kind), so that the copy a shared table makes before
// its first write (the recompute of an edit kept while an editor open beside
// the others holds a draft of the design) lands in memory the program holds
// already: new memory of a grid's size (7 MB) is mapped and cleared by the
// system page by page, which costs many times the copy, and given back
// again when the table it replaced goes.

#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>

template <typename Array>
class DerivedTable
{
    static_assert(std::is_array_v<Array>, "a derived table is an array");
    using Row = std::remove_extent_t<Array>;

public:
    static constexpr std::size_t size() { return std::extent_v<Array>; }

    const Row& operator[](std::size_t i) const { return values()[i]; }
    Row& operator[](std::size_t i) { return values()[i]; }

    // The whole table, for reading.
    const Array& values() const { return storage ? storage->values : zeros().values; }
    // The whole table, for writing: a table shared with a copy is copied first.
    Array& values()
    {
        if (!storage)
            storage = boxOf(zeros());
        else if (storage.use_count() > 1)
            storage = boxOf(*storage);
        return storage->values;
    }

    // True while this table shares its storage with another record's.
    bool sharedWith(const DerivedTable& other) const { return storage && storage == other.storage; }
    // Back to zeros, giving the storage up.
    void clear() { storage.reset(); }

private:
    struct Box {
        Array values{};
    };
    static const Box& zeros()
    {
        static const Box none{};
        return none;
    }

    // The storage tables of this kind gave up last. Never destroyed: a
    // table may go after the program's statics.
    struct Spare {
        std::mutex lock;
        std::unique_ptr<Box> boxes[2];
    };
    static Spare& spare()
    {
        static Spare* kept = new Spare;
        return *kept;
    }
    static void giveUp(Box* box)
    {
        Spare& s = spare();
        const std::lock_guard<std::mutex> held(s.lock);
        for (std::unique_ptr<Box>& b : s.boxes)
            if (!b) {
                b.reset(box);
                return;
            }
        delete box;
    }
    // Storage holding a copy of `from`.
    static std::shared_ptr<Box> boxOf(const Box& from)
    {
        std::unique_ptr<Box> box;
        {
            Spare& s = spare();
            const std::lock_guard<std::mutex> held(s.lock);
            for (std::unique_ptr<Box>& b : s.boxes)
                if (b) {
                    box = std::move(b);
                    break;
                }
        }
        if (box)
            *box = from;
        else
            box = std::make_unique<Box>(from);
        return std::shared_ptr<Box>(box.release(), &giveUp);
    }

    std::shared_ptr<Box> storage;
};
