// Reading the art package's PNG pictures through libpng.
#include <png.h>

#include <cstdio>
#include <utility>

#include "tools/datatool/datatool.h"

std::string dt_art(const std::string &rel) { return std::string(ORV4_ARTDIR).append("/data/core/").append(rel); }

bool dt_readpng(const std::string &path, dtpic &out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    fprintf(stderr, "datatool: cannot read %s: %s\n", path.c_str(), img.message);
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  // Bounded so that a damaged header cannot ask for gigabytes.
  if (img.width == 0 || img.height == 0 || img.width > 8192 || img.height > 8192) {
    fprintf(stderr, "datatool: %s is %ux%u pixels\n", path.c_str(), img.width, img.height);
    png_image_free(&img);
    return false;
  }
  dtpic p((int32_t)img.width, (int32_t)img.height);
  if (!png_image_finish_read(&img, nullptr, p.rgba.data(), 0, nullptr)) {
    fprintf(stderr, "datatool: cannot read %s: %s\n", path.c_str(), img.message);
    png_image_free(&img);
    return false;
  }
  out = std::move(p);
  return true;
}
