# The picture and the animation of libration-cli render, drawn on an offscreen canvas.
libration_bench(render app)
add_dependencies(render_bench planet-files)
