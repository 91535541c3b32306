// Cost of one broadcast to 100 receivers: all direct, and all queued (copy, post and drain).
#include "core/MessageDispatcher.h"
#include "core/MessageReceiver.h"
#include "core/ValueMessage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// It sums the channels of the messages it handles, which gives each delivery a small visible
// effect.
class CountingReceiver : public MessageReceiver {
public:
    bool handleMessage(GameMessage& message) override {
        handled += message.channel;
        return false;
    }
    int64_t handled = 0;
};

constexpr int receiverCount = 100;

void broadcastTo100(benchmark::State& state, bool queued) {
    // The receivers are declared before the dispatcher, so the dispatcher, which was given raw
    // pointers to them, is destroyed first.
    std::vector<std::unique_ptr<CountingReceiver>> receivers;
    MessageDispatcher dispatcher;
    for (int i = 0; i < receiverCount; ++i) {
        receivers.push_back(std::make_unique<CountingReceiver>());
        dispatcher.addReceiver(receivers.back().get(), queued);
    }
    ValueMessage message(MSG_BATTLE_VALUE, 1, 2, 3, 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(dispatcher.broadcast(message, 1));
        // The drain belongs to the measured work: without it the queues would keep filling from
        // one iteration to the next and handling would go uncounted.
        if (queued) {
            for (auto& receiver : receivers) {
                receiver->processMessages();
            }
        }
    }
    // One broadcast counts as 100 items, so the reported rate is deliveries per second.
    state.SetItemsProcessed(state.iterations() * receiverCount);
}

void BM_BroadcastDirect100(benchmark::State& state) {
    broadcastTo100(state, false);
}

void BM_BroadcastQueued100(benchmark::State& state) {
    broadcastTo100(state, true);
}

}  // namespace

BENCHMARK(BM_BroadcastDirect100);
BENCHMARK(BM_BroadcastQueued100);
