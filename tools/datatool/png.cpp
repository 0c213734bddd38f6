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

bool dt_writepng(const std::string &path, const uint8_t *rgb, int32_t w, int32_t h) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = (png_uint_32)w;
  img.height = (png_uint_32)h;
  img.format = PNG_FORMAT_RGB;
  // Written beside the target and moved over it, so that a failed write leaves no half picture.
  const std::string tmp = path + ".part";
  if (!png_image_write_to_file(&img, tmp.c_str(), 0, rgb, 0, nullptr)) {
    fprintf(stderr, "datatool: cannot write %s: %s\n", path.c_str(), img.message);
    remove(tmp.c_str());
    return false;
  }
  if (rename(tmp.c_str(), path.c_str()) != 0) {
    fprintf(stderr, "datatool: cannot write %s\n", path.c_str());
    remove(tmp.c_str());
    return false;
  }
  return true;
}
