#pragma once

#include <vector>

// One point of a traced outline: position, averaged outward normal, convexity (+1: removing it only enlarges the
// enclosed region; -1: its neighbours must move outward first), the cost accumulated from earlier removals, the
// cost of removing it now (-1: not removable) and the neighbour shift that removal needs.
struct OutlinePoint
{
    float x = 0, y = 0;
    float nx = 0, ny = 0;
    int convexity = 1;
    float accumulatedCost = 0;
    float cost = -1;
    float shift = 0;
};

// A closed outline: '+' (43) around solid pixels, '-' (45) around a hole. '+' paths run counter-clockwise and '-'
// paths clockwise with y up, so an edge d's normal (d.y, -d.x) points away from the solid region.
struct OutlinePath
{
    std::vector<OutlinePoint> points;
    int width = 0;
    int height = 0;
    int sign = '+';
    float area = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    std::vector<OutlinePoint> backup;
    std::vector<int> queue;
};

// Restores the points from the backup and reduces them to (1 - tolerance) of their count (tolerance < 0 keeps
// them all): mode 1 removes the vertex whose removal adds the least area on the solid side, then clips '+' paths to
// their bounds; other modes keep the points of farthest-point refinement.
void SimplifyOutlinePath(OutlinePath& path, float tolerance, int mode);
void OutlinePointNormal(OutlinePath& path, int index);
int OutlinePointConvexity(OutlinePath& path, int index);
// Whether the segment a-b crosses an edge of the path that shares no endpoint with it.
bool OutlineSegmentHitsPath(const OutlinePath& path, float ax, float ay, float bx, float by);
void ClipOutlineToBounds(OutlinePath& path);
