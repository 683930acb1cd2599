// The bush's leaves (bush_depth_cutout): the leaf texture's holes cut out; the leaves ride the bush's joint-palette
// skin like every skinned model.
#include "mesh_vertex.glsl"
#include "leaf_cutout.glsl"
