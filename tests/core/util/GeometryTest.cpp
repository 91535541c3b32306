/*
 * Checks the planar tangent helpers, the 3D distance and rotation helpers, and the sphere and box
 * shapes with their binary and XML forms. Tangent results are mostly tested by their properties
 * (distance to the centres, side of the line) and degenerate input by staying finite. Binary
 * shapes are records of a length-prefixed name followed by raw values; the file tests write them
 * to a temporary file, read them back through readShape and then feed it damaged records. The XML
 * tests start from objects with preset values, to show what a missing element or attribute does to
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include <tinyxml.h>

#include "core/Box.h"
#include "core/GeometryHelpers.h"
#include "core/Shape.h"
#include "core/Sphere.h"

namespace {

// Absolute, which suits the small coordinates used here; chained calculations below allow 1e-3.
const float kTolerance = 1e-4f;

// Catches the NaN or infinity that dividing by a zero distance would produce.
bool isFinite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

float distance(const Point& a, const Point& b) {
    return (a - b).length();
}

// Distance from c to the line through t that is perpendicular to the radius (t - centre).
float distanceToTangentLine(const Point& centre, const Point& t, const Point& c) {
    // Scaled to length 1, so the dot product below is the distance itself. The point t must differ
    // from the centre, or this divides by zero.
    const Point normal = (t - centre) * (1.0f / (t - centre).length());
    const Point rel = c - t;
    return std::fabs(rel.x * normal.x + rel.y * normal.y);
}

TEST(GeometryTest, TangentPointsFromOutsideInOrder) {
    // For radius 1 and a point at distance 2, the touching points lie at x = 1 / 2 and y =
    // +-sqrt(1 - 0.25) = +-0.866. The one with positive y comes first.
    const std::pair<Point, Point> t = tangentPoints(Point(0, 0), 1.0f, Point(2, 0));
    EXPECT_NEAR(t.first.x, 0.5f, kTolerance);
    EXPECT_NEAR(t.first.y, 0.8660254f, kTolerance);
    EXPECT_NEAR(t.second.x, 0.5f, kTolerance);
    EXPECT_NEAR(t.second.y, -0.8660254f, kTolerance);
}

TEST(GeometryTest, TangentPointsOfPointsOnOrInsideTheCircleAreFiniteOnIt) {
    const Point centre(3, -1);
    // With radius 2 around (3,-1) these are a point inside, the centre itself, a point exactly on
    // the circle, and another inside. No real tangent exists from inside, yet the result must
    // still lie on the circle.
    for (const Point& p : {Point(3.5f, -1), Point(3, -1), Point(5, -1), Point(3, 0)}) {
        const std::pair<Point, Point> t = tangentPoints(centre, 2.0f, p);
        ASSERT_TRUE(isFinite(t.first) && isFinite(t.second)) << p.toString();
        EXPECT_NEAR(distance(t.first, centre), 2.0f, kTolerance) << p.toString();
        EXPECT_NEAR(distance(t.second, centre), 2.0f, kTolerance) << p.toString();
    }
}

TEST(GeometryTest, CommonTangentTouchesBothCirclesOnPsSide) {
    const Point a(0, 0), b(10, 0);
    const float rA = 2.0f, rB = 1.0f;
    // P chooses the side on which the tangent touches circle A, and Q the side for circle B. When
    // they lie on opposite sides of AB, the line has to cross between the circles.
    const struct {
        Point p, q;
        bool pAbove;
        bool crossing;
    } cases[] = {
        {Point(0, 5), Point(10, 5), true, false},
        {Point(0, -5), Point(10, -5), false, false},
        {Point(0, 5), Point(10, -5), true, true},
        {Point(0, -5), Point(10, 5), false, true},
    };
    for (const auto& c : cases) {
        const Point t = commonTangentPoint(a, rA, b, rB, c.p, c.q);
        EXPECT_NEAR(distance(t, a), rA, kTolerance);
        // The line is perpendicular to the radius at t, so it touches A by construction; it
        // touches B too if B's centre is exactly rB away from it.
        EXPECT_NEAR(distanceToTangentLine(a, t, b), rB, 1e-3f);
        EXPECT_EQ(t.y > 0.0f, c.pAbove);
        // A crossing tangent has the two centres on opposite sides of the line.
        const Point normal = t - a;
        // The normal points away from A, so a positive value puts B beyond the line. In the first
        // case t.x is 0.2, giving 10 * 0.2 - 4 = -2, the same side as A; in the third t.x is 0.6,
        // giving 6 - 4 = 2.
        const float sideB = (b - t).x * normal.x + (b - t).y * normal.y;
        EXPECT_EQ(sideB > 0.0f, c.crossing);
    }
}

TEST(GeometryTest, CommonTangentOfDegenerateCirclesIsFinite) {
    // Equal radii on an outer tangent: parallel to AB, on P's side.
    Point t = commonTangentPoint(Point(0, 0), 1.0f, Point(10, 0), 1.0f, Point(3, 4), Point(7, 4));
    // The radii differ by 0 over a distance of 10, so the tangent does not tilt and touches
    // straight above the centre of A.
    EXPECT_NEAR(t.x, 0.0f, kTolerance);
    EXPECT_NEAR(t.y, 1.0f, kTolerance);
    t = commonTangentPoint(Point(0, 0), 1.0f, Point(10, 0), 1.0f, Point(3, -4), Point(7, -4));
    EXPECT_NEAR(t.y, -1.0f, kTolerance);
    // Coincident centres and circles of no radius.
    EXPECT_TRUE(isFinite(commonTangentPoint(Point(1, 1), 1.0f, Point(1, 1), 2.0f, Point(5, 5), Point(6, 6))));
    EXPECT_TRUE(isFinite(commonTangentPoint(Point(0, 0), 0.0f, Point(4, 0), 0.0f, Point(1, 1), Point(2, -1))));
}

TEST(GeometryTest, ClosestPointOnCircle) {
    const Ogre::Vector3 centre(0, 0, 0);
    // The height along the axis is dropped first, (5,3,0) to (5,0,0), and the rest is scaled to
    // the radius, which gives (2,0,0).
    Ogre::Vector3 closest = closestPointOnCircle(Ogre::Vector3(5, 3, 0), centre, 2.0f, Ogre::Vector3::UNIT_Y);
    EXPECT_TRUE(closest.positionEquals(Ogre::Vector3(2, 0, 0), kTolerance));
    // On the axis every point of the circle is nearest: any one of them, never NaN.
    closest = closestPointOnCircle(Ogre::Vector3(0, 5, 0), centre, 2.0f, Ogre::Vector3::UNIT_Y);
    EXPECT_FALSE(closest.isNaN());
    EXPECT_NEAR(closest.length(), 2.0f, kTolerance);
    EXPECT_NEAR(closest.y, 0.0f, kTolerance);
}

TEST(GeometryTest, SegmentDistances) {
    using V = Ogre::Vector3;
    // Both parallel and zero-length segments are included, because the usual closest-point formula
    // divides by zero for them. In the fifth case the nearest points are the ends (1,0,0) and
    // (2,1,0), so the distance is sqrt(1 + 1).
    const struct {
        Segment first, second;
        float expected;
    } cases[] = {
        {Segment(V(-1, 0, 0), V(1, 0, 0)), Segment(V(0, -1, 0), V(0, 1, 0)), 0.0f},  // crossing
        {Segment(V(0, 0, 0), V(4, 0, 0)), Segment(V(1, 1, 0), V(3, 1, 0)), 1.0f},    // parallel
        {Segment(V(0, 0, 0), V(1, 0, 0)), Segment(V(0, -1, 2), V(0, 1, 2)), 2.0f},   // skew
        {Segment(V(0, 0, 0), V(1, 0, 0)), Segment(V(3, 0, 0), V(4, 0, 0)), 2.0f},    // collinear apart
        {Segment(V(0, 0, 0), V(1, 0, 0)), Segment(V(2, 1, 0), V(5, 4, 0)), std::sqrt(2.0f)},
        {Segment(V(0, 0, 0), V(0, 0, 0)), Segment(V(0, 3, 0), V(0, 3, 0)), 3.0f},    // two points
        {Segment(V(0, 0, 0), V(2, 0, 0)), Segment(V(1, 5, 0), V(1, 5, 0)), 5.0f},    // a point
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(segmentDistance(c.first, c.second), c.expected, kTolerance);
        // Swapping the segments must not change the distance.
        EXPECT_NEAR(segmentDistance(c.second, c.first), c.expected, kTolerance);
    }
}

TEST(GeometryTest, SegmentToPointAndLine) {
    const Segment segment(Ogre::Vector3(0, 0, 0), Ogre::Vector3(2, 0, 0));
    // The nearest point is clamped to the ends: from (-3,4,0) to the start the offsets are 3 and
    // 4, so the distance is 5.
    EXPECT_NEAR(segment.distanceToPoint(Ogre::Vector3(-3, 4, 0)), 5.0f, kTolerance);
    EXPECT_NEAR(segment.distanceToPoint(Ogre::Vector3(1, 3, 0)), 3.0f, kTolerance);
    EXPECT_NEAR(segment.distanceToPoint(Ogre::Vector3(5, 0, 4)), 5.0f, kTolerance);
    // The same point is 5 from the segment but 4 from the line, as the line runs on to (5,0,0).
    EXPECT_NEAR(segment.distanceToLine(Ogre::Vector3(5, 0, 4)), 4.0f, kTolerance);
    // A zero-length segment has no direction, so the distance to its single point is used: offsets
    // 3 and 4 give 5.
    const Segment point(Ogre::Vector3(1, 1, 1), Ogre::Vector3(1, 1, 1));
    EXPECT_NEAR(point.distanceToLine(Ogre::Vector3(1, 4, 5)), 5.0f, kTolerance);
}

TEST(GeometryTest, SmallHelpers) {
    // The angle is in degrees here, while rotate2D below takes radians and changes the point in
    // place. A positive turn around Y takes +X to -Z.
    EXPECT_TRUE(rotateAroundY(Ogre::Vector3::UNIT_X, 90.0f).positionEquals(Ogre::Vector3(0, 0, -1), kTolerance));
    Point p(1, 0);
    rotate2D(p, Ogre::Math::HALF_PI);
    EXPECT_NEAR(p.x, 0.0f, kTolerance);
    EXPECT_NEAR(p.y, 1.0f, kTolerance);
    // Second minus first: 4 - 1 = 3 and 6 - 2 = 4.
    const Point d = difference2D(Point(1, 2), Point(4, 6));
    EXPECT_EQ(d.x, 3.0f);
    EXPECT_EQ(d.y, 4.0f);
    // Coordinates are cut towards zero, not rounded: 3.7 becomes 3 and -2.2 becomes -2.
    EXPECT_EQ(Point(3.7f, -2.2f).toString(), "Point: (3,-2)");
    const Ogre::Quaternion turn(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    // The offset is turned first and then added: (1,0,0) becomes (0,0,-1), which from (10,0,0)
    // gives (10,0,-1).
    EXPECT_TRUE(attachedPointWorldPosition(Ogre::Vector3(10, 0, 0), turn, Ogre::Vector3(1, 0, 0))
                    .positionEquals(Ogre::Vector3(10, 0, -1), kTolerance));
}

TEST(ShapeTest, SphereContainsOnlyPointsStrictlyInside) {
    const Sphere sphere(Ogre::Vector3(1, 0, 0), 2.0f);
    EXPECT_TRUE(sphere.contains(Ogre::Vector3(2.5f, 0, 0)));
    // Exactly 2 from the centre at (1,0,0), so the surface itself counts as outside.
    EXPECT_FALSE(sphere.contains(Ogre::Vector3(3, 0, 0)));
    EXPECT_FALSE(sphere.contains(Ogre::Vector3(1, 2.5f, 0)));
}

class ShapeFile : public ::testing::Test {
protected:
    // The temporary file vanishes when closed. A test may replace it, but has to leave an open one
    // behind, since TearDown closes whatever is there.
    void SetUp() override { file = std::tmpfile(); }
    void TearDown() override { std::fclose(file); }

    void writeBytes(const std::vector<unsigned char>& bytes) {
        // data() of an empty vector may be null, which fwrite should not be given.
        if (!bytes.empty()) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        }
    }
    std::vector<unsigned char> contents() {
        // Takes the current position as the size, so this is meant to be called right after
        // writing, with the position at the end.
        std::vector<unsigned char> bytes(static_cast<size_t>(std::ftell(file)));
        std::rewind(file);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        return bytes;
    }
    // Besides going back to the start, the rewind is required by C between writing and reading on
    // one stream.
    std::FILE* rewound() {
        std::rewind(file);
        return file;
    }

    std::FILE* file = nullptr;
};

TEST_F(ShapeFile, BoxAndSphereRoundTrip) {
    Sphere sphere(Ogre::Vector3(1.5f, -2, 3), 4.25f);
    Box box;
    box.length = 1;
    box.height = 2;
    box.width = 3;
    box.position = Ogre::Vector3(4, 5, 6);
    box.orientation = Ogre::Vector3(7, 8, 9);
    // Components of one half are exact in binary, so the values read back can be compared for
    // equality.
    box.quaternionOrientation = Ogre::Quaternion(0.5f, -0.5f, 0.5f, -0.5f);
    box.usesQuaternion = true;
    ASSERT_TRUE(sphere.write(file));
    ASSERT_TRUE(box.write(file));

    const std::vector<unsigned char> bytes = contents();
    // The sphere has 4 bytes of length, 6 of name and 4 floats; the box has 4, 3, then 13 values
    // of 4 bytes and a flag byte. Together that is 26 + 60 = 86.
    ASSERT_EQ(bytes.size(), (4u + 6 + 16) + (4u + 3 + 52 + 1));
    // The length comes first with its lowest byte leading, and the name follows without a
    // terminator.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 10),
              (std::vector<unsigned char>{6, 0, 0, 0, 's', 'p', 'h', 'e', 'r', 'e'}));
    // The final byte is the box's quaternion flag.
    EXPECT_EQ(bytes.back(), 1);

    std::FILE* in = rewound();
    // Each call consumes exactly one record, so the second starts where the first stopped.
    std::unique_ptr<Shape> first = readShape(in);
    std::unique_ptr<Shape> second = readShape(in);
    ASSERT_TRUE(first && second);
    const Sphere* readSphere = dynamic_cast<const Sphere*>(first.get());
    const Box* readBox = dynamic_cast<const Box*>(second.get());
    ASSERT_TRUE(readSphere && readBox);
    EXPECT_EQ(readSphere->kind, Shape::KIND_SPHERE);
    EXPECT_EQ(readSphere->center, sphere.center);
    EXPECT_EQ(readSphere->radius, sphere.radius);
    EXPECT_EQ(readBox->kind, Shape::KIND_BOX);
    EXPECT_EQ(readBox->length, 1);
    EXPECT_EQ(readBox->height, 2);
    EXPECT_EQ(readBox->width, 3);
    EXPECT_EQ(readBox->position, box.position);
    EXPECT_EQ(readBox->orientation, box.orientation);
    EXPECT_EQ(readBox->quaternionOrientation, box.quaternionOrientation);
    EXPECT_TRUE(readBox->usesQuaternion);
    EXPECT_EQ(readShape(in), nullptr);  // end of file
}

// The length is given apart from the name so that a header can claim more than it holds. The
// lowest byte goes first: 2048 becomes 0, 8, 0, 0.
std::vector<unsigned char> nameRecord(uint32_t length, const std::string& name) {
    std::vector<unsigned char> bytes;
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(length >> shift));
    }
    for (char c : name) {
        bytes.push_back(static_cast<unsigned char>(c));
    }
    return bytes;
}

TEST_F(ShapeFile, RefusesUnknownNamesLongNamesAndShortFiles) {
    std::vector<unsigned char> floats(16, 0);
    // A sphere needs 16 bytes of data and a box 53. The first three cases supply enough data, so
    // it is the name that gets them refused; "Box" fails because case matters. The short ones lack
    // 4 bytes of the sphere or just the box's flag, and the last ends inside the length itself.
    const struct {
        const char* what;
        std::vector<unsigned char> header;
        size_t dataBytes;
    } cases[] = {
        {"unknown name", nameRecord(4, "cone"), 16},
        {"upper case", nameRecord(3, "Box"), 53},
        {"name of 2048 bytes", nameRecord(2048, std::string(2048, 'b')), 53},
        {"name longer than the file", nameRecord(1000, "box"), 0},
        {"short sphere", nameRecord(6, "sphere"), 12},
        {"box without its flag", nameRecord(3, "box"), 52},
        {"short length", {3, 0}, 0},
    };
    for (const auto& c : cases) {
        // A fresh file per case, since a shorter record written over a longer one would leave old
        // bytes behind it.
        std::fclose(file);
        file = std::tmpfile();
        writeBytes(c.header);
        writeBytes(std::vector<unsigned char>(c.dataBytes, 0));
        EXPECT_EQ(readShape(rewound()), nullptr) << c.what;
    }
    EXPECT_EQ(shapeKindName(7), "unknown");
}

// The element belongs to the document, so the caller passes one that outlives its use.
TiXmlElement* parse(TiXmlDocument& document, const char* xml) {
    document.Parse(xml);
    return document.RootElement();
}

TEST(ShapeXmlTest, SphereReadsCentreAndFirstRadius) {
    TiXmlDocument document;
    // Preset to 9 so that each value left untouched by the read would show.
    Sphere sphere(Ogre::Vector3(9, 9, 9), 9.0f);
    sphere.read(parse(document, "<s><center x='1' z='3'/><radius r='2.5'/><radius r='7'/></s>"));
    // The missing y reads as 0, and the second radius element is ignored.
    EXPECT_EQ(sphere.center, Ogre::Vector3(1, 0, 3));
    EXPECT_EQ(sphere.radius, 2.5f);
    TiXmlDocument empty;
    sphere.read(parse(empty, "<s><radius/></s>"));
    // A missing centre resets to zero and does not keep the one read before.
    EXPECT_EQ(sphere.center, Ogre::Vector3::ZERO);
    EXPECT_EQ(sphere.radius, 0.0f);
}

TEST(ShapeXmlTest, BoxPlacementPrefersTheQuaternion) {
    TiXmlDocument document;
    Box box;
    exchangePlacement(parse(document,
                            "<b><size length='1' height='2' width='3'/><position x='4' y='5'/>"
                            "<orientation x='7' y='8' z='9'/><quaternionOrientation w='1' y='0.5'/></b>"),
                      box);
    EXPECT_EQ(box.length, 1);
    EXPECT_EQ(box.height, 2);
    EXPECT_EQ(box.width, 3);
    EXPECT_EQ(box.position, Ogre::Vector3(4, 5, 0));
    EXPECT_TRUE(box.usesQuaternion);
    // Ogre's order is w, x, y, z; the components absent from the XML read as 0.
    EXPECT_EQ(box.quaternionOrientation, Ogre::Quaternion(1, 0, 0.5f, 0));
    // With a quaternion present the angles in the XML are not taken over.
    EXPECT_EQ(box.orientation, Ogre::Vector3::ZERO);

    TiXmlDocument plain;
    Box turned;
    // Preset to show that XML without a quaternion clears the flag.
    turned.usesQuaternion = true;
    exchangePlacement(parse(plain, "<b><orientation x='7' y='8' z='9'/></b>"), turned);
    EXPECT_FALSE(turned.usesQuaternion);
    EXPECT_EQ(turned.orientation, Ogre::Vector3(7, 8, 9));
    EXPECT_EQ(turned.length, 0);
}

}  // namespace
