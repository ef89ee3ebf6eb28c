#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Engine.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Notes its own destruction, and what it could still read of the run while going.
struct Tracked {
  std::shared_ptr<Log> log;
  std::string tag;
  Tracked(std::shared_ptr<Log> l, std::string t) : log(std::move(l)), tag(std::move(t)) {}
  ~Tracked() { log->push_back("~" + tag); }
};
struct Counter {
  int value = 0;
};
struct Other {
  std::shared_ptr<Log> log;
  ~Other() {
    if (log) log->push_back("~Other");
  }
};

// Reads the run's counter in its OnDestroy: the context outlives every object of the run.
struct ReadsAtDestroy : Component {
  std::shared_ptr<Log> log;
  void OnDestroy() override {
    const Counter* c = Engine::Current().ctx().find<Counter>();
    log->push_back(c ? "counter " + std::to_string(c->value) : "no counter");
  }
};

TEST(RunContextTest, ValuesBelongToOneRunAndGoNewestFirstAfterItsObjects) {
  auto log = std::make_shared<Log>();
  {
    Engine engine;
    engine.SetActiveScene(&engine.CreateScene("Test", 0));
    RunContext& ctx = engine.ctx();
    EXPECT_EQ(ctx.find<Counter>(), nullptr);
    ctx.ensure<Counter>().value = 3;
    EXPECT_EQ(ctx.ensure<Counter>().value, 3) << "ensure makes once, then finds";
    ctx.emplace<Tracked>(log, "first");
    ctx.emplace<Other>().log = log;
    // Replacing a value destroys the old one at once.
    ctx.emplace<Tracked>(log, "second");
    EXPECT_EQ(*log, (Log{"~first"}));
    EXPECT_EQ(ctx.get<Tracked>().tag, "second");

    Object::Create("probe")->AddComponent<ReadsAtDestroy>()->log = log;
    engine.RunFrame(1.0f / 60);
    log->clear();
  }
  // The object's OnDestroy first, still seeing the run; then the values, newest made first.
  EXPECT_EQ(*log, (Log{"counter 3", "~second", "~Other"}));

  Engine next;
  EXPECT_FALSE(next.ctx().contains<Counter>()) << "a new run starts with nothing of the last";
}

TEST(RunContextTest, EraseDropsOneValue) {
  Engine engine;
  engine.ctx().ensure<Counter>().value = 1;
  engine.ctx().erase<Counter>();
  EXPECT_EQ(engine.ctx().find<Counter>(), nullptr);
  engine.ctx().erase<Counter>();  // erasing nothing is harmless
  EXPECT_EQ(engine.ctx().ensure<Counter>().value, 0);
}

TEST(RunContextDeathTest, AskingForAValueNobodyMadeNamesIt) {
  EXPECT_DEATH(
      {
        Engine engine;
        (void)engine.ctx().get<Counter>();
      },
      "no .*Counter in this run");
}

}  // namespace
