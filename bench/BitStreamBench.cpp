// Writing and reading 10,000 unit-sized records through the bit stream: id, packed position,
// normalised orientation, a few ints and flags each (the shape of a large unit-sync payload).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "transport/BitStream.h"

namespace {

const int kRecords = 10000;

struct UnitRecord {
    int32_t id;
    float position[3];
    float orientation[4];  // w, x, y, z
    int32_t owner;
    int32_t hitPoints;
    int32_t state;
    bool moving;
    bool visible;
};

// Every value derives from the index, so each run packs the same data. Record 1001 gets id 11001,
// position (1001, -2502.5, 300), owner 1, 999 hit points, state 1, moving true and visible false.
std::vector<UnitRecord> makeRecords() {
    std::vector<UnitRecord> records(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        // The cosine and sine of one angle, with zeros beside them, give a quaternion of length 1,
        // as a normalised orientation needs.
        const float angle = 0.001f * static_cast<float>(i);
        records[i] = {10000 + i,
                      {static_cast<float>(i), -2.5f * static_cast<float>(i), 300.0f},
                      {std::cos(angle), 0.0f, std::sin(angle), 0.0f},
                      i % 8,
                      1000 - i % 1000,
                      i % 5,
                      (i & 1) != 0,
                      (i & 2) != 0};
    }
    return records;
}

// The count goes first so that the reader can size its vector. The fields follow in the order in
// which readRecords takes them; a change of order or type here needs the same change there.
void writeRecords(BitStream& stream, const std::vector<UnitRecord>& records) {
    stream.writeInt32(static_cast<int32_t>(records.size()));
    for (const UnitRecord& r : records) {
        stream.writeInt32(r.id);
        stream.writeVector(r.position[0], r.position[1], r.position[2]);
        stream.writeNormQuat(r.orientation[0], r.orientation[1], r.orientation[2], r.orientation[3]);
        stream.writeInt32(r.owner);
        stream.writeInt32(r.hitPoints);
        stream.writeInt32(r.state);
        stream.writeBit(r.moving);
        stream.writeBit(r.visible);
    }
}

// Stops at the first read that fails. If that is the count, the vector is untouched; if it is a
// field, the vector already has its new size and holds the records read so far.
bool readRecords(BitStream& stream, std::vector<UnitRecord>& records) {
    int32_t count = 0;
    if (!stream.readCount(count, kRecords, 32)) {
        return false;
    }
    records.resize(static_cast<size_t>(count));
    for (UnitRecord& r : records) {
        if (!stream.readInt32(r.id) || !stream.readVector(r.position[0], r.position[1], r.position[2]) ||
            !stream.readNormQuat(r.orientation[0], r.orientation[1], r.orientation[2], r.orientation[3]) ||
            !stream.readInt32(r.owner) || !stream.readInt32(r.hitPoints) || !stream.readInt32(r.state) ||
            !stream.readBit(r.moving) || !stream.readBit(r.visible)) {
            return false;
        }
    }
    return true;
}

void BM_WriteUnitRecords(benchmark::State& state) {
    const std::vector<UnitRecord> records = makeRecords();
    for (auto _ : state) {
        // A new stream per pass, so its construction and the growth from empty belong to the
        // measured time.
        BitStream stream;
        writeRecords(stream, records);
        benchmark::DoNotOptimize(stream.getData());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteUnitRecords);

void BM_ReadUnitRecords(benchmark::State& state) {
    BitStream written;
    writeRecords(written, makeRecords());
    // Kept across the passes: after the first one the resize finds the size already right and
    // allocates nothing.
    std::vector<UnitRecord> records;
    for (auto _ : state) {
        // A new stream over the same bytes starts each pass at the first record again.
        BitStream stream(written.getData(), written.getNumberOfBytesUsed());
        if (!readRecords(stream, records)) {
            state.SkipWithError("read failed");
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            break;
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadUnitRecords);

}  // namespace
