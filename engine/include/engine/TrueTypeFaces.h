// The TrueType faces open in this process, for tools that fork one child per
// run: a parent that opens them before forking hands every child the faces
// open already, and no child opens a font again.
#pragma once

#include <string>
#include <vector>

namespace eng::ttf {

struct Face {
    std::string file;
    int pixelSize = 0;
};

// Every open face, by the first name its file was opened under.
std::vector<Face> openFaces();
// Opens a face and its fallbacks ahead of the labels that will use them
// (quietly); false when the file cannot be opened as a font.
bool openFace(const std::string& file, int pixelSize);

}  // namespace eng::ttf
