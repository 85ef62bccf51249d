// The table of resource types: which class of resource reads the entries of each type, and the
// handler-factory service that the resource manager makes its resources with.
#pragma once

#include <cstdint>
#include <memory>

#include "core/resources/resource.h"
#include "core/resources/resource_handler_factory.h"

// A new, empty resource of the class for the type; null for a type the program does not read
// (among them PNG data, which only surfaces read).
std::unique_ptr<Resource> createResource(std::uint32_t resourceType);

// The factory service over the table.
class ResourceTypeTable final : public ResourceHandlerFactory {
public:
    bool create(std::uint32_t resourceType, std::unique_ptr<Resource>& out) override;
};

// The registered factory, made on first use; null without an engine.
ResourceHandlerFactory* getResourceHandlerFactory();
