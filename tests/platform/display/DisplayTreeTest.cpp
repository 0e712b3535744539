/*
 * Checks a tree of display objects: child order, moves between parents, shared ownership, and the
 * events sent as nodes join or leave the stage. HookNode writes its stage events to a shared log,
 * which the tests compare with an exact sequence or pass to expectPaired. Several tests change the
 * tree from inside those handlers, where a walk over the children could tell a node twice or tell
 * one that has already gone.
 */
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace rt;
using Log = std::vector<std::string>;

namespace {

SpritePtr named(const char *n) {
    auto s = std::make_shared<Sprite>();
    s->setName(n);
    return s;
}

// Joins the names in child order, so the last one is the child on top.
std::string names(const DisplayObjectContainer &c) {
    std::string s;
    for (const auto &k : c.children())
        s += (s.empty() ? "" : ",") + k->name().toStdString();
    return s;
}

// Records its stage hooks into a shared log as "name+" / "name-".
class HookNode : public Sprite {
public:
    // The log is kept as a raw pointer and must outlive any event this node can still receive; the
    // tests declare it before the nodes.
    HookNode(const char *n, Log *log) : log_(log) {
        setName(n);
        addEventListener(Event::ADDED_TO_STAGE, this, &HookNode::onAdded);
        addEventListener(Event::REMOVED_FROM_STAGE, this, &HookNode::onRemoved);
    }
    // Runs after the node's own "+" is logged, so whatever it does to the tree shows up later in
    // the log.
    std::function<void()> whenAdded;

private:
    void onAdded(Event &e) {
        EXPECT_EQ(e.target(), this);
        EXPECT_NE(stage(), nullptr) << name().toStdString();
        log_->push_back(name().toStdString() + "+");
        if (whenAdded)
            whenAdded();
    }
    void onRemoved(Event &e) {
        EXPECT_EQ(e.target(), this);
        EXPECT_NE(stage(), nullptr) << "still on the stage while it is told it leaves";
        log_->push_back(name().toStdString() + "-");
    }
    Log *log_;
};

using HookPtr = std::shared_ptr<HookNode>;

// Every node's hooks alternate, starting with joining.
void expectPaired(const Log &log) {
    std::map<std::string, char> last;
    for (const auto &entry : log) {
        std::string n = entry.substr(0, entry.size() - 1);
        char k = entry.back();
        // A node without an entry counts as having left, so a log that starts with "a-" fails just
        // as "a+", "a+" does.
        char prev = last.count(n) ? last[n] : '-';
        EXPECT_NE(prev, k) << n << " got " << k << " twice in a row in the log";
        last[n] = k;
    }
}

} // namespace

TEST(DisplayTree, ChildrenOrderAndLookup) {
    auto p = std::make_shared<Sprite>();
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    EXPECT_EQ(p->addChild(a), a);
    p->addChild(b);
    p->addChild(c);
    EXPECT_EQ(names(*p), "a,b,c");
    p->addChildAt(d, 1);
    EXPECT_EQ(names(*p), "a,d,b,c");
    p->addChildAt(named("e"), 99); // past the end: on top
    EXPECT_EQ(names(*p), "a,d,b,c,e");

    // Re-adding moves: to the top, or to the index asked.
    p->addChild(a);
    EXPECT_EQ(names(*p), "d,b,c,e,a");
    p->addChildAt(a, 0);
    EXPECT_EQ(names(*p), "a,d,b,c,e");
    // The index is the final position: taking a out leaves d,b,c,e, and putting it back at 2 gives
    // d,b,a,c,e.
    p->setChildIndex(a.get(), 2);
    EXPECT_EQ(names(*p), "d,b,a,c,e");
    p->swapChildren(d.get(), c.get());
    EXPECT_EQ(names(*p), "c,b,a,d,e");

    EXPECT_EQ(p->getChildByName("b"), b);
    EXPECT_EQ(p->getChildByName("missing"), nullptr);
    EXPECT_EQ(p->child<Sprite>("missing"), nullptr);
    // With five children the valid indexes are 0 to 4; both neighbours of that range give null.
    EXPECT_EQ(p->getChildAt(-1), nullptr);
    EXPECT_EQ(p->getChildAt(5), nullptr);
    EXPECT_EQ(p->getChildIndex(b.get()), 1);
    EXPECT_EQ(p->getChildIndex(nullptr), -1);

    // Moving to another parent leaves the first.
    auto q = std::make_shared<Sprite>();
    q->addChild(b);
    EXPECT_EQ(names(*p), "c,a,d,e");
    EXPECT_EQ(b->parent(), q);
}

TEST(DisplayTree, RemoveDoesNotDestroy) {
    auto p = std::make_shared<Sprite>();
    auto weakChild = std::weak_ptr<DisplayObject>();
    DisplayObjectPtr removed;
    {
        auto c = named("c");
        weakChild = c;
        c->addChild(named("grandchild"));
        p->addChild(c);
    }
    EXPECT_FALSE(weakChild.expired()); // the parent holds it
    // The pointer from lock() is temporary, so after this call removed is the only owner, and
    // resetting it later must destroy the node.
    removed = p->removeChild(weakChild.lock());
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(p->numChildren(), 0);
    // Removal cuts only the link to the parent; the node keeps its own children.
    EXPECT_NE(std::static_pointer_cast<Sprite>(removed)->getChildByName("grandchild"), nullptr);
    EXPECT_EQ(p->removeChild(removed), nullptr); // not a child any more
    EXPECT_EQ(p->removeChildAt(0), nullptr);
    removed.reset();
    EXPECT_TRUE(weakChild.expired()); // nobody else held it

    // A parent's death leaves a held child without a parent.
    auto c = named("kept");
    {
        auto tmp = std::make_shared<Sprite>();
        tmp->addChild(c);
    }
    // c outlives its parent here, so its link upwards must read as null and not point at a
    // destroyed object.
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(c->stage(), nullptr);
}

TEST(DisplayTree, ContainsAndNoCycles) {
    auto a = named("a"), b = named("b"), c = named("c");
    a->addChild(b);
    b->addChild(c);
    EXPECT_TRUE(a->contains(a.get()));
    EXPECT_TRUE(a->contains(c.get()));
    EXPECT_FALSE(c->contains(a.get()));
    EXPECT_FALSE(a->contains(nullptr));

    // A refused add returns null and changes nothing. Were it accepted, a, b and c would own each
    // other in a ring and never be freed.
    EXPECT_EQ(c->addChild(a), nullptr); // an ancestor
    EXPECT_EQ(b->addChild(a), nullptr);
    EXPECT_EQ(a->addChild(a), nullptr); // itself
    EXPECT_EQ(a->addChild(nullptr), nullptr);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(names(*c), "");
}

TEST(DisplayTree, AddedAndRemovedBubble) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto offStage = named("off");
    auto layer = named("layer");
    stage->addChild(layer);
    Log log;
    for (auto *d : {static_cast<DisplayObjectContainer *>(stage.get()),
                    static_cast<DisplayObjectContainer *>(layer.get()),
                    static_cast<DisplayObjectContainer *>(offStage.get())}) {
        // The stage has no name, so an empty name is logged as "stage". The listeners copy this
        // string, since it ends with each pass of the loop.
        std::string at = d->name().isEmpty() ? "stage" : d->name().toStdString();
        d->addEventListener(Event::ADDED, [&log, at](Event &e) {
            log.push_back(at + " added " + static_cast<DisplayObject *>(e.target())->name().toStdString());
        });
        d->addEventListener(Event::REMOVED, [&log, at](Event &e) {
            log.push_back(at + " removed " + static_cast<DisplayObject *>(e.target())->name().toStdString());
        });
    }
    auto item = named("item");
    layer->addChild(item);
    layer->removeChild(item);
    // This container is not under the stage, so the event goes no further than the container
    // itself.
    offStage->addChild(item);
    EXPECT_EQ(log, (Log{"layer added item", "stage added item", "layer removed item", "stage removed item",
                        "off added item"}));
}

TEST(DisplayTree, StageHooksReachTheWholeBranchParentFirst) {
    Log log;
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = std::make_shared<HookNode>("a", &log);
    auto b = std::make_shared<HookNode>("b", &log);
    auto c = std::make_shared<HookNode>("c", &log);
    auto b2 = std::make_shared<HookNode>("b2", &log);
    a->addChild(b);
    a->addChild(b2);
    b->addChild(c);

    stage->addChild(a);
    // The walk is depth first: c, below b, hears before b's sibling b2.
    EXPECT_EQ(log, (Log{"a+", "b+", "c+", "b2+"})); // synchronously, before addChild returns
    log.clear();

    stage->removeChild(a);
    EXPECT_EQ(log, (Log{"a-", "b-", "c-", "b2-"}));
    log.clear();

    // Off the stage nothing is told; the container joining tells every node below it.
    auto holder = std::make_shared<HookNode>("holder", &log);
    holder->addChild(a);
    // Taking b2 out and putting it back also checks that joins and leaves inside a detached branch
    // stay silent.
    a->removeChild(b2);
    a->addChild(b2);
    EXPECT_TRUE(log.empty());
    stage->addChild(holder);
    EXPECT_EQ(log, (Log{"holder+", "a+", "b+", "c+", "b2+"}));
    log.clear();

    // Moving within the stage: leaves, then joins.
    auto other = named("other");
    stage->addChild(other);
    // b comes from a, which is on the stage below holder, so its whole branch leaves before any of
    // it joins again.
    other->addChild(b);
    EXPECT_EQ(log, (Log{"b-", "c-", "b+", "c+"}));
    log.clear();

    // Reordering within one parent is no stage change.
    stage->addChild(holder);
    stage->setChildIndex(holder.get(), 0);
    EXPECT_TRUE(log.empty());

    // The stage now holds holder, then other. The expected order takes children from the last
    // down: other goes first, with b and c, and holder follows with a and b2.
    stage->removeChildren();
    EXPECT_EQ(log, (Log{"b-", "c-", "holder-", "a-", "b2-"}));
}

TEST(DisplayTree, NodeRemovedInsideItsOwnAddedToStage) {
    Log log;
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = std::make_shared<HookNode>("a", &log);
    auto b = std::make_shared<HookNode>("b", &log);
    auto c = std::make_shared<HookNode>("c", &log);
    a->addChild(b);
    b->addChild(c);
    // While this is set, a leaves the stage from inside its own join; the second half clears it to
    // see a plain join work afterwards.
    bool bounce = true;
    a->whenAdded = [&] {
        if (bounce)
            stage->removeChild(a);
    };
    stage->addChild(a);
    // a was on the stage and left; b and c never joined, so they hear nothing.
    EXPECT_EQ(log, (Log{"a+", "a-"}));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->stage(), nullptr);

    bounce = false;
    stage->addChild(a);
    stage->removeChild(a);
    stage->addChild(a);
    // The log was not cleared, so its first two entries come from the bounce above.
    EXPECT_EQ(log, (Log{"a+", "a-", "a+", "b+", "c+", "a-", "b-", "c-", "a+", "b+", "c+"}));
    expectPaired(log);
}

TEST(DisplayTree, ChildAddedInsideAddedToStageIsToldOnce) {
    // Components commonly build their children when they join the stage.
    Log log;
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = std::make_shared<HookNode>("a", &log);
    auto b = std::make_shared<HookNode>("b", &log);
    a->addChild(b);
    auto built = std::make_shared<HookNode>("built", &log);
    auto builtKid = std::make_shared<HookNode>("builtKid", &log);
    built->addChild(builtKid);
    // built lands after b in child order but is told first, because this nested addChild notifies
    // its branch at once. When the outer walk goes on to b and then reaches built, it must skip
    // it.
    a->whenAdded = [&] { a->addChild(built); };
    stage->addChild(a);
    EXPECT_EQ(log, (Log{"a+", "built+", "builtKid+", "b+"}));
    log.clear();
    stage->removeChild(a);
    // Leaving follows the child order, so here b comes before built.
    EXPECT_EQ(log, (Log{"a-", "b-", "built-", "builtKid-"}));
}

TEST(DisplayTree, BranchRemovedBySiblingsHandlerIsNotToldToJoin) {
    Log log;
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = std::make_shared<HookNode>("a", &log);
    auto b = std::make_shared<HookNode>("b", &log);
    auto c = std::make_shared<HookNode>("c", &log);
    a->addChild(b);
    a->addChild(c);
    b->whenAdded = [&] { a->removeChild(c); }; // c leaves before its turn
    stage->addChild(a);
    EXPECT_EQ(log, (Log{"a+", "b+"}));
    EXPECT_EQ(c->parent(), nullptr);
    log.clear();
    stage->removeChild(a);
    EXPECT_EQ(log, (Log{"a-", "b-"}));
}

TEST(DisplayTree, StageHooksStayPairedUnderChurn) {
    // A scripted mix of joins, leaves and moves, some from inside hooks; every node's hooks must alternate.
    Log log;
    auto stage = std::make_shared<Stage>(100, 100);
    std::vector<HookPtr> n;
    for (int i = 0; i < 6; ++i)
        n.push_back(std::make_shared<HookNode>(("n" + std::to_string(i)).c_str(), &log));
    n[0]->addChild(n[1]);
    n[1]->addChild(n[2]);
    n[3]->addChild(n[4]);
    // Puts n5 into n1 while the children of n1 are still being told that they joined.
    n[2]->whenAdded = [&] { n[1]->addChild(n[5]); };
    // Moving n3 makes n4 leave and join again, which calls this handler a second time. By then n3
    // is already in n0, so that addChild only reorders and the recursion ends.
    n[4]->whenAdded = [&] {
        if (n[0]->stage())
            n[0]->addChild(n[3]); // moves its own parent
    };
    stage->addChild(n[0]);
    stage->addChild(n[3]);
    // Moves n3 below n2, and n4's handler pulls it straight back into n0.
    n[2]->addChild(n[3]);
    stage->addChild(n[4]);
    n[1]->removeChild(n[5]);
    stage->removeChildren();
    stage->addChild(n[0]);
    stage->removeChild(n[0]);
    // Only the alternation is checked here, not the order between nodes. After removeChildren()
    // and the final removal, each node must also be off the stage.
    expectPaired(log);
    for (const auto &node : n)
        EXPECT_EQ(node->stage(), nullptr);
    // One join and one leave for six nodes make 12 entries, so more than 12 means that some node
    // joined again and the mix really exercised repeats.
    EXPECT_GT(log.size(), 12u);
}
