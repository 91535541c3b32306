// The XML and stream forms of a layout: round trips through modules of modules and a carried structure
// layout, the id rules, and what a broken file or hostile stream gets.
#include "LayoutWorld.h"

#include "core/XmlExchange.h"
#include "support/BitStreamCuts.h"
#include "transport/BitStream.h"

namespace {
// Every field the two forms carry, compared through the tree.
void expectSameLayout(const SpaceshipLayout& a, const SpaceshipLayout& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.internal, b.internal);
    // Pointer equality is meant here: both layouts must refer to the same registered hull.
    EXPECT_EQ(a.hull, b.hull);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.getCosts().entries(), b.getCosts().entries());
    EXPECT_EQ(a.getBoard(), b.getBoard());
    // A fatal assertion returns from this call only. That is enough to keep the loop below from
    // indexing past the shorter list, but callers carry on after it.
    ASSERT_EQ(a.getComponents().size(), b.getComponents().size());
    for (size_t i = 0; i < a.getComponents().size(); ++i) {
        const ComponentPlacement& p = *a.getComponents()[i];
        const ComponentPlacement& q = *b.getComponents()[i];
        // Components are compared by id because a structure component is rebuilt on reading and so
        // sits at another address.
        EXPECT_EQ(p.component->id, q.component->id);
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.orientation, q.orientation);
        const auto* ps = dynamic_cast<const DeepSpaceStructureComponent*>(p.component);
        const auto* qs = dynamic_cast<const DeepSpaceStructureComponent*>(q.component);
        // Both sides must be structure components or neither, so testing ps alone is enough to use
        // qs below.
        ASSERT_EQ(ps == nullptr, qs == nullptr);
        if (ps) {
            EXPECT_EQ(ps->structureLayoutName, qs->structureLayoutName);
            ASSERT_EQ(ps->structureLayout == nullptr, qs->structureLayout == nullptr);
            // Recursion compares a carried station layout with the same checks, including its own
            // components and modules.
            if (ps->structureLayout)
                expectSameLayout(*ps->structureLayout, *qs->structureLayout);
        }
    }
    ASSERT_EQ(a.getModules().size(), b.getModules().size());
    for (size_t i = 0; i < a.getModules().size(); ++i) {
        // The mount belongs to the parent's hull, which both trees share, so equal pointers mean
        // that the same mount was found again.
        EXPECT_EQ(a.getModules()[i]->mount, b.getModules()[i]->mount);
        expectSameLayout(*a.getModules()[i]->subLayout, *b.getModules()[i]->subLayout);
    }
}
} // namespace

class LayoutForms : public LayoutWorld {
protected:
    // A frigate with a module in a module, a deep-space structure component carrying a station layout and
    // one component of each placement kind.
    std::unique_ptr<SpaceshipLayout> richLayout()
    {
        auto layout = std::make_unique<SpaceshipLayout>(L"Überflieger", nextSpaceshipLayoutId(), frigate);
        layout->internal = true;
        layout->version = 4;
        layout->addComponent(0, 0, laser, 0);
        layout->addComponent(1, 1, shield, 1);
        // This local ends with the function, so the component has to hold its own copy for the
        // comparisons made later. The reactor is added before the component is built so that the
        // copy includes it.
        SpaceshipLayout structure(L"_Station", nextSpaceshipLayoutId(), station);
        structure.addComponent(0, 0, reactor, 0);
        auto carried = std::make_shared<DeepSpaceStructureComponent>(structure, "DeepSpaceStructureComponent");
        layout->addComponent(2, 0, std::shared_ptr<ShipComponent>(carried), ORIENTATION_UNSET);
        // This must stay the fourth component: the stream test picks it out by index 3 to compare
        // it with the builder definition.
        layout->addComponent(3, 0, builder, 0);
        // addModule hands back the binding, and the module's content is then added through its
        // subLayout. The tip goes into the pod's layout in the same way, which gives two levels of
        // modules.
        LayoutHullBinding* first = layout->addModule(pod, frigate->getModuleMount(0, 1));
        first->subLayout->addComponent(0, 0, engine, 0);
        first->subLayout->addModule(tip, pod->getModuleMount(1, 1))->subLayout->addComponent(0, 0, miner, 0);
        return layout;
    }

    // Writes to an element in memory and reads it straight back, without a file. The layout is
    // taken by non-const reference because writing can change it: an unnumbered one gets its
    // number then.
    static std::unique_ptr<SpaceshipLayout> throughXml(SpaceshipLayout& layout, bool withId)
    {
        TiXmlElement element("layout");
        layout.exchange(&element, true, withId);
        return std::unique_ptr<SpaceshipLayout>(SpaceshipLayout::SpaceshipLayoutFromXml(&element));
    }

    // The document is gone once this returns, so the layout read must not depend on its elements.
    static std::unique_ptr<SpaceshipLayout> fromText(const std::string& text)
    {
        TiXmlDocument document;
        document.Parse(text.c_str());
        return std::unique_ptr<SpaceshipLayout>(SpaceshipLayout::SpaceshipLayoutFromXml(document.RootElement()));
    }
};

TEST_F(LayoutForms, XmlRoundTripKeepsEveryFieldThroughTheTree)
{
    std::unique_ptr<SpaceshipLayout> layout = richLayout();
    std::unique_ptr<SpaceshipLayout> read = throughXml(*layout, true);
    ASSERT_NE(nullptr, read);
    expectSameLayout(*layout, *read);
    // Different addresses show that the reader built its own structure component and does not
    // share the one in the source.
    EXPECT_NE(layout->findDeepSpaceStructureComponent(), read->findDeepSpaceStructureComponent());
    EXPECT_EQ(0u, logLineCount());
}

TEST_F(LayoutForms, StreamRoundTripKeepsEveryFieldThroughTheTree)
{
    std::unique_ptr<SpaceshipLayout> layout = richLayout();
    BitStream stream;
    layout->writeToBitStream(stream);
    std::unique_ptr<SpaceshipLayout> read(SpaceshipLayout::SpaceshipLayoutFromStream(stream));
    ASSERT_NE(nullptr, read);
    expectSameLayout(*layout, *read);
    // The reader has to take exactly what the writer put in. Nested layouts are followed by more
    // fields of the outer one, so a bit left over or taken too many would shift everything after
    // it.
    EXPECT_EQ(0u, stream.getNumberOfUnreadBits());
    // A registered structure component arrives as a copy of its definition: board, costs and drain alike.
    const auto* copied = dynamic_cast<const DeepSpaceStructureComponent*>(read->getComponents()[3]->component);
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(builder, copied);
    EXPECT_EQ(builder->getComponentBoard(), copied->getComponentBoard());
    EXPECT_FLOAT_EQ(4.0f, copied->getCost(0));
}

TEST_F(LayoutForms, XmlIdRules)
{
    SpaceshipLayout layout = frigateLayout();
    std::unique_ptr<SpaceshipLayout> withoutId = throughXml(layout, false);
    // The difference of one holds because nothing else takes a number between creating the layout
    // and reading it back.
    EXPECT_EQ(layout.id + 1, withoutId->id) << "a read without id numbers the layout";

    resetSpaceshipLayoutIds();
    // Restarts the counter and moves it on a little, so that it is still far below the 41 that is
    // read next.
    for (int i = 0; i < 8; ++i)
        nextSpaceshipLayoutId();
    std::unique_ptr<SpaceshipLayout> high = fromText("<layout><id>41</id><hull>T/Hull/Frigate</hull></layout>");
    EXPECT_EQ(41, high->id);
    // This check uses up 42 itself, and the numbers expected further down count on that.
    EXPECT_EQ(42, nextSpaceshipLayoutId());

    SpaceshipLayout unnumbered;
    TiXmlElement element("layout");
    unnumbered.exchange(&element, true, true);
    // The element is written before the number is assigned, so the text says -1 while the object
    // ends up with 43.
    EXPECT_EQ("-1", getElementText(element.FirstChildElement("id")));
    EXPECT_EQ(43, unnumbered.id) << "writing numbers it after writing -1";

    // This is the largest 32-bit signed integer, and a counter moved past it would overflow. The
    // id is therefore refused and the layout takes the next free number, 44, after 42 and 43 were
    // used above.
    std::unique_ptr<SpaceshipLayout> huge = fromText("<layout><id>2147483647</id><hull>T/Hull/Frigate</hull></layout>");
    EXPECT_EQ(44, huge->id);
    EXPECT_TRUE(loggedContaining("id 2147483647 out of range"));
}

TEST_F(LayoutForms, XmlReaderDefaultsAndMisses)
{
    // Four entries, of which two survive. The unregistered id is dropped, and so is the structure
    // component that comes with neither a layout nor a name.
    std::unique_ptr<SpaceshipLayout> read = fromText(
        "<layout><id>3</id><hull>T/Hull/Frigate</hull><components>"
        "<component><componentId>T/Laser</componentId><layoutPosition x=\"1\" y=\"0\"/></component>"
        "<component><componentId>T/Shield</componentId><layoutPosition x=\"2\" y=\"1\" orientation=\"sideways\"/>"
        "</component><component><componentId>T/Nothing</componentId></component>"
        "<component><componentId>DeepSpaceStructureComponent</componentId></component>"
        "</components></layout>");
    // Dropped entries leave no gap, so the shield is at index 1.
    ASSERT_EQ(2u, read->getComponents().size());
    // An absent attribute and an unreadable one are told apart: the first gives 0, the second -1.
    EXPECT_EQ(0, read->getComponents()[0]->orientation) << "missing orientation";
    EXPECT_EQ(-1, read->getComponents()[1]->orientation) << "unknown orientation";
    // Name, internal flag and version are absent from the text, so these are the reader's
    // defaults.
    EXPECT_EQ(L"", read->name);
    EXPECT_FALSE(read->internal);
    EXPECT_EQ(1, read->version);
    EXPECT_TRUE(logged("## ERROR - SpaceshipLayout.cpp ## component 'T/Nothing' not found on layout '3'"));
    EXPECT_TRUE(
        logged("## ERROR - SpaceshipLayout.cpp ## component 'DeepSpaceStructureComponent' not found on layout '3'"));

    // An unknown hull does not make the read fail. The layout comes back with a null hull, so code
    // that uses it must cope with that, as the two getters checked below do.
    std::unique_ptr<SpaceshipLayout> noHull = fromText("<layout><name>Ghost</name><hull>T/Gone</hull></layout>");
    EXPECT_EQ(nullptr, noHull->hull);
    EXPECT_TRUE(logged("HullData 'T/Gone' not found in exchange of SpaceshipLayout 'Ghost'"));
    EXPECT_EQ(0, noHull->getTotalHullHitpoints());
    EXPECT_FALSE(noHull->isStructure());
}

TEST_F(LayoutForms, StructureComponentWithoutLayoutKeepsItsName)
{
    SpaceshipLayout layout = frigateLayout();
    // The component gets a name and no layout. Unlike the bare entry in the test above, the name
    // alone is enough for the reader to keep it.
    layout.addComponent(0, 0, std::make_shared<DeepSpaceStructureComponent>("DeepSpaceStructureComponent", L"_Hub"),
                        0);
    std::unique_ptr<SpaceshipLayout> read = throughXml(layout, true);
    ASSERT_NE(nullptr, read->findDeepSpaceStructureComponent());
    EXPECT_EQ(L"_Hub", read->findDeepSpaceStructureComponent()->structureLayoutName);
}

TEST_F(LayoutForms, ModuleWithoutMountStaysAndIsWrittenWithMountMinusOne)
{
    // No mount of the frigate answers to number 9. The binding is kept with a null mount, so the
    // module's layout is not lost.
    std::unique_ptr<SpaceshipLayout> read = fromText(
        "<layout><hull>T/Hull/Frigate</hull><modules><module><layout><hull>T/Module/Pod</hull></layout>"
        "<mountId>9</mountId></module></modules></layout>");
    ASSERT_EQ(1u, read->getModules().size());
    EXPECT_EQ(nullptr, read->getModules()[0]->mount);
    TiXmlElement element("layout");
    read->exchange(&element, true, true);
    const TiXmlElement* module = element.FirstChildElement("modules")->FirstChildElement("module");
    // The 9 is not remembered: a null mount is written as -1.
    EXPECT_EQ("-1", getElementText(module->FirstChildElement("mountId")));
}

TEST_F(LayoutForms, XmlNestingDeeperThanEightIsRefused)
{
    // The text grows from the inside out. Nine wrappings around the innermost layout make ten
    // layouts, with the last at depth 9.
    std::string text = "<layout><hull>T/Module/Pod</hull></layout>";
    for (int depth = 0; depth < 9; ++depth)
        text = "<layout><hull>T/Module/Pod</hull><modules><module>" + text + "<mountId>1</mountId></module></modules></layout>";
    std::unique_ptr<SpaceshipLayout> read = fromText(text);
    ASSERT_NE(nullptr, read);
    int depth = 0;
    for (const SpaceshipLayout* at = read.get(); !at->getModules().empty(); at = at->getModules()[0]->subLayout.get())
        ++depth;
    // The reader cuts the tree at the limit and still returns the upper part. The stream form
    // differs, as it refuses the whole layout.
    EXPECT_EQ(8, depth);
    EXPECT_TRUE(loggedContaining("nested deeper than 8"));
}

TEST_F(LayoutForms, EveryCutOfTheStreamIsRefused)
{
    std::unique_ptr<SpaceshipLayout> layout = richLayout();
    BitStream whole;
    layout->writeToBitStream(whole);
    const size_t bits = whole.getNumberOfBitsUsed();
    // A step of 3 shares no factor with 8, so the cuts fall on all bit positions within a byte
    // while the loop takes a third of the time. Zero bits are included, the full length is not.
    for (size_t cut = 0; cut < bits; cut += 3) {
        BitStream part = firstBitsOf(whole, cut);
        std::unique_ptr<SpaceshipLayout> read(SpaceshipLayout::SpaceshipLayoutFromStream(part));
        // The version comes last in the stream, so even a cut in the final number has to give null
        // and not a layout with a partly read field.
        EXPECT_EQ(nullptr, read) << "cut at " << cut << " of " << bits;
    }
}

TEST_F(LayoutForms, StreamCountsAndDepthAreBounded)
{
    // Writes the fields that precede the component count, in the order the reader expects. If that
    // order changes in the layout's stream form, it must change here too.
    auto header = [](BitStream& stream, const std::string& hull) {
        Producible().writeToBitStream(stream);
        stream.writeInt32(5);
        stream.writeCompressedWideString(L"X");
        stream.writeCompressedString(hull);
        stream.writeBit(false);
    };
    {
        BitStream stream;
        header(stream, "T/Hull/Frigate");
        // One above the limit of 1024. The stream stops right after the count, and the log line
        // shows that the count itself was the reason for refusing, not the missing data.
        stream.writeInt32(SpaceshipLayout::MAX_COMPONENTS + 1);
        EXPECT_EQ(nullptr, SpaceshipLayout::SpaceshipLayoutFromStream(stream));
        EXPECT_TRUE(loggedContaining("1025 components", "logNetwork.txt"));
    }
    {
        BitStream stream;
        header(stream, "T/Hull/Frigate");
        // A negative count reads as no components, so the reader goes on to the module count,
        // which is one above its limit of 64.
        stream.writeInt32(-4);
        stream.writeInt32(SpaceshipLayout::MAX_MODULES + 1);
        EXPECT_EQ(nullptr, SpaceshipLayout::SpaceshipLayoutFromStream(stream));
        EXPECT_TRUE(loggedContaining("65 modules", "logNetwork.txt"));
    }
    {
        BitStream stream;
        header(stream, "T/Hull/Frigate");
        stream.writeInt32(-4);
        stream.writeInt32(-1);
        // With both lists empty the next number is the version, which the last check in this block
        // reads back.
        stream.writeInt32(2);
        std::unique_ptr<SpaceshipLayout> read(SpaceshipLayout::SpaceshipLayoutFromStream(stream));
        ASSERT_NE(nullptr, read) << "negative counts read no entries";
        EXPECT_TRUE(read->getComponents().empty());
        EXPECT_EQ(2, read->version);
    }
    {
        // Ten layouts each the only module of the one before: depth 9 is refused.
        SpaceshipLayout top(L"top", 1, pod);
        SpaceshipLayout* at = &top;
        // Nine additions put the last layout at depth 9, one deeper than the 8 that are allowed.
        for (int i = 0; i < 9; ++i)
            at = at->addModule(pod, pod->getModuleMount(0, 0))->subLayout.get();
        BitStream stream;
        top.writeToBitStream(stream);
        EXPECT_EQ(nullptr, SpaceshipLayout::SpaceshipLayoutFromStream(stream));
        EXPECT_TRUE(loggedContaining("nested deeper than 8", "logNetwork.txt"));
    }
}

TEST_F(LayoutForms, UnknownStreamComponentIsSkippedAfterItsFields)
{
    SpaceshipLayout layout = frigateLayout();
    layout.addComponent(0, 0, laser, 0);
    layout.addComponent(1, 0, shield, 0);
    BitStream stream;
    layout.writeToBitStream(stream);
    // Taken out after writing and before reading, so the stream names a component that the reader
    // cannot find.
    ResourceMananger::getSingleton()->removeResource<ShipComponent>("ShipComponents", "T/Laser");
    std::unique_ptr<SpaceshipLayout> read(SpaceshipLayout::SpaceshipLayoutFromStream(stream));
    // Put back before the first assertion, since a fatal failure would otherwise leave the test
    // with the laser still unregistered.
    ResourceMananger::getSingleton()->addResource<ShipComponent>("ShipComponents", "T/Laser", laser);
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(1u, read->getComponents().size());
    // The shield comes out right only if the reader consumed all the laser's fields before
    // skipping it.
    EXPECT_EQ(shield, read->getComponents()[0]->component);
    // The version follows the component and module lists, so a match shows that the reader was
    // still in step at the end.
    EXPECT_EQ(layout.version, read->version);
}
