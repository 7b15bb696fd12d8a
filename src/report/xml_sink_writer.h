#pragma once
// pugixml's output written straight into a package part as it is produced.

#include <pugixml.hpp>

#include <cstddef>

#include "report/zip_stream.h"

namespace korvane {

class XmlSinkWriter : public pugi::xml_writer {
 public:
  explicit XmlSinkWriter(ByteSink& sink) : sink_(sink) {}
  void write(const void* data, std::size_t size) override {
    sink_.Write({static_cast<const char*>(data), size});
  }

 private:
  ByteSink& sink_;
};

}  // namespace korvane
