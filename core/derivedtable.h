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
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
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
            storage = zeroBox();
        else if (storage.use_count() > 1)
            storage = boxOf(*storage);
        return storage->values;
    }

    // True while this table shares its storage with another record's.
    bool sharedWith(const DerivedTable& other) const { return storage && storage == other.storage; }
    // Back to zeros, giving the storage up.
    void clear() { storage.reset(); }

private:
    // The values and nothing else, so that storage is plain memory: a copy
    // is a copy of its bytes, and memory the system hands out cleared holds
    // a table of zeros as it comes.
    struct Box {
        Array values;
    };
    static_assert(std::is_trivially_copyable_v<Box> && std::is_trivially_destructible_v<Box>,
                  "a derived table holds plain numbers");

    // What a table nobody has written reads. Writable, so that the program
    // keeps it among the memory it clears at its start, which costs nothing
    // until read and then maps the system's page of zeros: a constant one
    // would be as large in the program file and read from it.
    static const Box& zeros()
    {
        static Box none;
        return none;
    }

    struct Release {
        void operator()(Box* box) const { std::free(box); }
    };
    using Owned = std::unique_ptr<Box, Release>;

    // Plain memory for a table (not cleared); throws as new does.
    static Owned allocate(bool cleared)
    {
        void* memory = cleared ? std::calloc(1, sizeof(Box)) : std::malloc(sizeof(Box));
        if (!memory)
            throw std::bad_alloc();
        return Owned(static_cast<Box*>(memory));
    }

    // The storage tables of this kind gave up last. Never destroyed: a
    // table may go after the program's statics.
    struct Spare {
        std::mutex lock;
        Owned boxes[2];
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
        for (Owned& b : s.boxes)
            if (!b) {
                b.reset(box);
                return;
            }
        Release()(box);
    }
    static Owned takeSpare()
    {
        Spare& s = spare();
        const std::lock_guard<std::mutex> held(s.lock);
        for (Owned& b : s.boxes)
            if (b)
                return std::move(b);
        return nullptr;
    }
    static std::shared_ptr<Box> shared(Owned box) { return std::shared_ptr<Box>(box.release(), &giveUp); }

    // Storage of a first write, all zeros: storage given up, cleared, or
    // new memory the system clears, of which only the pages the table
    // writes ever take room.
    static std::shared_ptr<Box> zeroBox()
    {
        Owned box = takeSpare();
        if (box)
            std::memset(static_cast<void*>(box.get()), 0, sizeof(Box));
        else
            box = allocate(true);
        return shared(std::move(box));
    }
    // Storage holding a copy of `from`.
    static std::shared_ptr<Box> boxOf(const Box& from)
    {
        Owned box = takeSpare();
        if (!box)
            box = allocate(false);
        std::memcpy(static_cast<void*>(box.get()), &from, sizeof(Box));
        return shared(std::move(box));
    }

    std::shared_ptr<Box> storage;
};
